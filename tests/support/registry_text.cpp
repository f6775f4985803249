#include "support/registry_text.h"

namespace testing_support {

std::string RegistryText(const std::vector<std::string>& records, std::size_t totalLines) {
  std::string text = "ABC/ DEF;From;To;Capacity;Operator;Region\r\n";
  std::size_t lines = 1;
  for (const std::string& record : records) {
    text += record + "\r\n";
    ++lines;
  }
  for (; lines < totalLines; ++lines) text += "900;0;99;100;Filler;Region\r\n";
  return text;
}

}  // namespace testing_support
