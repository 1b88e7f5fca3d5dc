// Shared pieces of the fuzz targets: each input goes to a real file on disk, the
// reader runs as its caller runs it, and a broken property aborts (libFuzzer keeps the
// input that did it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "RecordingHost.h"

// Every target defines this; libFuzzer calls it, and so does the replay runner.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace zanth::fuzz {

// Writes the bytes to `name` in this process's scratch folder and returns its path.
// The folder is made on first use and removed at exit.
std::string WriteScratchFile(std::string_view name, const uint8_t* data, std::size_t size);
std::string WriteScratchFile(std::string_view name, std::string_view bytes);

// Reports a broken property with the input's context and aborts.
[[noreturn]] void Fail(const char* file, int line, const char* what);

// Every log line the engine sends holds 1 to 100 bytes.
void CheckLogLines(const testing::RecordingHost& host);

}  // namespace zanth::fuzz

#define FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::zanth::fuzz::Fail(__FILE__, __LINE__, #condition))
