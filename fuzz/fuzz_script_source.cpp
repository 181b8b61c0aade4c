// Fuzzes the script compiler with arbitrary source text: it reports errors, it never fails.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "script_compiler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tavrin::CompiledScript compiled =
      tavrin::compileScript(std::string_view(reinterpret_cast<const char*>(data), size));
  if (compiled.ok()) compiled.bytes();
  return 0;
}
