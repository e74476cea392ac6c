// Small text functions shared by the classifier, the ingredient parser and the
// field extraction. Texts are 8-bit; character classes are code ranges.
#pragma once

#include <string>
#include <string_view>

namespace lw {

class MainWindowPort;

std::string SqueezeSpaces(std::string_view text);
std::string StripSymbols(std::string_view text);
std::string StripSymbolsKeepDash(std::string_view text);
std::string CapitalizeWords(std::string_view text);
float CapitalRatio(std::string_view text);
double LeadingNumber(std::string_view text);
// Joins the directions box into one paragraph (works through the port).
void CompactDirections(MainWindowPort& port);

// ASCII-only case mapping and trimming of blanks (code 32), used throughout.
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);
std::string TrimBlanks(std::string_view text);
bool StartsWith(std::string_view text, std::string_view prefix);

}  // namespace lw
