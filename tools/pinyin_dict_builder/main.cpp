// Usage: pinyin_dict_builder FOLDER
// Reads FOLDER/zh_list and FOLDER/zh_listx and writes FOLDER/ZhCNDictFile.
#include <filesystem>
#include <iostream>
#include <memory>

#include "tool_usage.h"
#include "util/command_line.h"
#include "util/pinyin/pdy_ch_dictionary.h"

namespace {
constexpr char kUsage[] = "usage: pinyin_dict_builder FOLDER\n";
}  // namespace

int main(int argc, char** argv) {
  if (cantiva::tool::AsksForHelp(argc, argv)) return cantiva::tool::PrintUsage(kUsage, true);
  if (argc != 2) return cantiva::tool::PrintUsage(kUsage, false);
  const std::filesystem::path folder(argv[1]);
  // Checked before the dictionary object is made, so an existing file is left alone and has to be
  // removed by hand before a rebuild.
  if (std::filesystem::exists(folder / "ZhCNDictFile")) {
    std::cerr << "ZhCNDictFile already exists in " << folder << std::endl;
    return 1;
  }
  // Receives the folder, not the file names. A zero from load() counts as success, and any other
  // value becomes exit status 1.
  auto dictionary = std::make_unique<Pdy::PdyChDictionary>(folder.string());
  return dictionary->load() == 0 ? 0 : 1;
}
