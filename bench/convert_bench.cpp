// The batch converter's whole pipeline (settings, database, engine, run
// control, console port) on generated input built from the sample postings.
// Prints MB/s, recipes per second and the peak memory after each of two
// input sizes, so a peak that grows with the input shows.
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "cli/batch_convert.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

long PeakKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Writes copies of the sample until `bytes` are reached; returns the size.
long long MakeInput(const std::string& path, const std::string& sample, long long bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  long long written = 0;
  while (written < bytes) {
    out << sample;
    written += static_cast<long long>(sample.size());
  }
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  const std::string base = dir.path().toStdString();
  // The run reads the user's settings: point them at the temporary folder.
  setenv("HOME", base.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (base + "/.config").c_str(), 1);
  QCoreApplication app(argc, argv);

  const std::string sample = ReadFile(LW_SOURCE_DIR "/examples/sample-postings.txt");
  if (sample.empty()) {
    std::fprintf(stderr, "no sample input\n");
    return 1;
  }
  std::FILE* quiet = std::fopen("/dev/null", "w");

  for (long long megabytes : {50LL, 100LL}) {
    lw::BatchOptions options;
    options.inputs = {base + "/in.txt"};
    options.output = base + "/out.mmf";
    options.overwrite = true;
    options.quiet = true;
    options.database = base + "/Ladlewix.mdb";
    const long long size = MakeInput(options.inputs[0], sample, megabytes * 1000 * 1000);
    const long long copies = size / static_cast<long long>(sample.size());

    auto start = std::chrono::steady_clock::now();
    int status = lw::RunBatchConversion(options, quiet);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The sample holds four recipes (one of them unpacked Meal-Master).
    const double recipes = static_cast<double>(copies) * 4;
    std::printf("input %6.1f MB  status %d  %7.2f s  %7.1f MB/s  %9.0f recipes/s  peak %ld KB\n",
                size / 1e6, status, seconds, size / 1e6 / seconds, recipes / seconds, PeakKb());
    std::fflush(stdout);
  }
  std::fclose(quiet);
  return 0;
}
