#pragma once
// The transitions a show can use, in the fixed order the mix pass knows them by: the row
// number is the mix kind handed to the shader. The transition picker lists them in this order.
#include <string>
#include <vector>

struct TransitionKind {
  std::string id;
  std::string label;
};

namespace TransitionList {
const std::vector<TransitionKind>& all();
// The row of a type for the mix pass: 0 for "cut", "stinger" and types not in the table.
int mixRow(const std::string& type);
}  // namespace TransitionList
