// Fuzzes the reading of line tables: a table that parses writes back to a table that parses to
// the same, and every lookup stays inside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/script/line_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  tavrin::LineTable table;
  std::string why;
  if (!table.parse(text, why)) return 0;
  tavrin::LineTable again;
  if (!again.parse(table.write(), why) || again.write() != table.write()) std::abort();
  for (size_t offset : {size_t{0}, size_t{1}, size / 2, size})
    if (const tavrin::LineTableRecord* r = table.recordAt(offset); r && r->offset > offset) std::abort();
  for (int line : {0, 1, static_cast<int>(size)}) table.recordAtLine(line);
  table.message(0);
  return 0;
}
