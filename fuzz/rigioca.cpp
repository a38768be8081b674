// Replays inputs through a fuzzing entry point without the fuzzer: every file
// named, and every file of every folder named, in the order of their names.
// Each input kept in a corpus stays a test of every build: an input that
// crashes or trips a sanitizer ends the run as it ended the fuzzer's.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t quanti);

namespace {

namespace fs = std::filesystem;

bool rigioca(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> byte;
  if (in) byte.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in.is_open() || in.bad()) {
    std::fprintf(stderr, "%s: cannot be read\n", file.string().c_str());
    return false;
  }
  std::fprintf(stderr, "%s (%zu bytes)\n", file.string().c_str(), byte.size());
  LLVMFuzzerTestOneInput(byte.data(), byte.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE_OR_FOLDER...\n", argv[0]);
    return 2;
  }
  size_t rigiocati = 0;
  for (int i = 1; i < argc; ++i) {
    std::vector<fs::path> file;
    std::error_code e;
    if (fs::is_directory(argv[i], e)) {
      for (const fs::directory_entry& d : fs::directory_iterator(argv[i], e)) {
        if (d.is_regular_file()) file.push_back(d.path());
      }
      std::sort(file.begin(), file.end());
    } else {
      file.push_back(argv[i]);
    }
    if (e) {
      std::fprintf(stderr, "%s: %s\n", argv[i], e.message().c_str());
      return 2;
    }
    for (const fs::path& f : file) {
      if (!rigioca(f)) return 2;
      ++rigiocati;
    }
  }
  std::fprintf(stderr, "%zu inputs replayed\n", rigiocati);
  // A corpus folder left empty replays nothing: that is no test.
  return rigiocati > 0 ? 0 : 2;
}
