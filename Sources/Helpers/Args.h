#pragma once
// The launch arguments, kept once at process entry so any part can look up its switch.
#include <optional>
#include <string>
#include <vector>

namespace Args {
void set(int argc, char** argv);
void set(std::vector<std::string> args);  // args[0] is the program path
const std::vector<std::string>& all();
bool has(const std::string& name);
// The argument right after the first occurrence of `name`; nothing when absent or last.
std::optional<std::string> value(const std::string& name);
// The value of a switch that carries a secret. Only "-" is taken, meaning the first line of
// standard input (read once per run), so the secret never sits in the process's arguments;
// nothing when the switch is absent or given anything else.
std::optional<std::string> secret(const std::string& name);
// `value` parsed as a finite number inside [lo, hi]; out of range or not a number is "not given".
std::optional<double> number(const std::string& name, double lo, double hi);
}  // namespace Args
