// The program of one tolvarenne_test() declaration: its tests live in the
// program of its group, so this runs that program on them alone. The build
// writes <this program>.run beside it after linking the group: the group's
// program on the first line, the declaration's test filter on the second.
// Arguments pass through; a later --gtest_filter wins.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  char self[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) {
    std::perror("/proc/self/exe");
    return 1;
  }
  self[length] = '\0';
  const std::string run_file = std::string(self) + ".run";
  std::ifstream in(run_file);
  std::string program, filter;
  if (!std::getline(in, program) || !std::getline(in, filter) || program.empty()) {
    std::fprintf(stderr, "%s is missing or incomplete: build the test programs again\n", run_file.c_str());
    return 1;
  }
  std::string filter_argument = "--gtest_filter=" + filter;
  std::vector<char*> arguments{program.data(), filter_argument.data()};
  for (int i = 1; i < argc; ++i) arguments.push_back(argv[i]);
  arguments.push_back(nullptr);
  execv(program.c_str(), arguments.data());
  std::fprintf(stderr, "%s: %s\n", program.c_str(), std::strerror(errno));
  return 1;
}
