// Fuzzes the reading of script files: header, descrambling, the record walk and the operands, and
// holds the decompiler to its promise that its text compiles back to the very same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "game/script/script_format.h"
#include "script_compiler.h"
#include "script_decompiler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> file(data, size);
  tavrin::ScriptFile script;
  if (tavrin::readScriptFile(file, script)) {
    tavrin::RecordWalker walker(script.body);
    for (tavrin::ScriptRecord r; walker.next(r);) {
      auto bytes = std::span<const uint8_t>(script.body).subspan(r.offset, r.size);
      if (r.kind == tavrin::RecordKind::Text) {
        tavrin::measureMessage(bytes.first(r.complete ? bytes.size() - 1 : bytes.size()));
      } else {
        tavrin::CommandRecord command;
        if (r.complete && tavrin::decodeCommand(bytes, command) &&
            tavrin::encodeCommand(command) != std::vector<uint8_t>(bytes.begin(), bytes.end()))
          std::abort();
      }
    }
  }
  std::string text = tavrin::decompileScript(file);
  tavrin::CompiledScript again = tavrin::compileScript(text);
  if (!again.ok() || again.bytes() != std::vector<uint8_t>(file.begin(), file.end())) std::abort();
  return 0;
}
