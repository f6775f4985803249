/*
 * Backs the window calls with plain members that a test can set beforehand and inspect afterwards.
 * Unknown names and refused file names throw before anything is changed.
 */
#include "support/fake_window.h"

#include <stdexcept>

#include "tools/error.h"

namespace testing_support {

void FakeWindow::SetPlacement(const settings::Placement& p) {
  placement = p;
  placementsSet.push_back(p);
}

bool FakeWindow::Refuses(const std::string& fileName) {
  return fileName.find_first_of("/\"<>?*|") != std::string::npos;
}

void FakeWindow::SetFileName(const std::string& field, const std::string& fileName) {
  std::string& current = fileNames.at(field);
  // Thrown before the assignment, so the field keeps its former name; at() has already thrown for
  // an unknown field.
  if (Refuses(fileName)) throw tools::Error("Invalid file name - " + fileName);
  current = fileName;
}

void FakeWindow::CheckMemo(const std::string& memo) const {
  // A logic_error, not a tools::Error, sets a wrong memo name apart from a refused file name.
  if (memo != "mem") throw std::logic_error("no memo " + memo);
}

std::vector<std::string> FakeWindow::Lines(const std::string& memo) {
  CheckMemo(memo);
  return lines;
}

void FakeWindow::SetLines(const std::string& memo, const std::vector<std::string>& newLines) {
  CheckMemo(memo);
  lines = newLines;
}

}  // namespace testing_support
