// Usage: pinyin_dict_builder FOLDER
// Reads FOLDER/zh_list and FOLDER/zh_listx and writes FOLDER/ZhCNDictFile.
#include <filesystem>
#include <iostream>
#include <memory>

#include "util/pinyin/pdy_ch_dictionary.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "Usage: pinyin_dict_builder FOLDER" << std::endl;
    return 2;
  }
  const std::filesystem::path folder(argv[1]);
  if (std::filesystem::exists(folder / "ZhCNDictFile")) {
    std::cerr << "ZhCNDictFile already exists in " << folder << std::endl;
    return 1;
  }
  auto dictionary = std::make_unique<Pdy::PdyChDictionary>(folder.string());
  return dictionary->load() == 0 ? 0 : 1;
}
