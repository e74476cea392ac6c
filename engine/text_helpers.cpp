#include "engine/text_helpers.h"

namespace lw {
// TODO: implement
std::string SqueezeSpaces(std::string_view t) { return std::string(t); }
std::string StripSymbols(std::string_view t) { return std::string(t); }
std::string StripSymbolsKeepDash(std::string_view t) { return std::string(t); }
std::string CapitalizeWords(std::string_view t) { return std::string(t); }
float CapitalRatio(std::string_view) { return 0; }
double LeadingNumber(std::string_view) { return 0; }
void CompactDirections(MainWindowPort&) {}
std::string ToUpper(std::string_view t) { return std::string(t); }
std::string ToLower(std::string_view t) { return std::string(t); }
std::string TrimBlanks(std::string_view t) { return std::string(t); }
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
}  // namespace lw
