#pragma once
// The deck import check of test runs: `--slides-import-test <file>.pdf` imports the file two
// seconds after launch and prints the deck record and its pictures, or the failure.
namespace SlidesImportTest {
void install();
}
