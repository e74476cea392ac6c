// A line diff of two texts for failure messages: the lines that differ with
// a little context, instead of both texts whole. Lines are cut at LF; when
// either text has CR LF line ends, a line whose LF has no CR before it is
// marked, and so is a last line without any line end; bytes outside
// printable ASCII are shown as \xHH. So a difference of line ends or of
// single bytes shows.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace lw::test {

namespace diff_detail {

inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size() - 1;
    lines.push_back(text.substr(start, end + 1 - start));
    start = end + 1;
  }
  return lines;
}

inline std::string Shown(const std::string& line, bool crlf) {
  std::string body = line;
  std::string mark;
  if (!body.empty() && body.back() == '\n') {
    body.pop_back();
    if (!body.empty() && body.back() == '\r')
      body.pop_back();
    else if (crlf)
      mark = "  [LF without CR]";
  } else {
    mark = "  [no line end]";
  }
  std::string out;
  for (char c : body) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7f) {
      out += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    }
  }
  return out + mark;
}

}  // namespace diff_detail

// Empty when the texts are equal. Otherwise "-" lines are `expected`'s, "+"
// lines `actual`'s, each hunk headed by its first line numbers.
inline std::string LineDiff(const std::string& expected, const std::string& actual,
                            size_t context = 2) {
  using diff_detail::Shown;
  if (expected == actual) return {};
  const bool crlf =
      expected.find("\r\n") != std::string::npos || actual.find("\r\n") != std::string::npos;
  const std::vector<std::string> a = diff_detail::SplitLines(expected);
  const std::vector<std::string> b = diff_detail::SplitLines(actual);
  // The common head and tail are passed over; the rest is matched by a
  // longest common subsequence, or shown whole when it is too large for that.
  size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head &&
         a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
    ++tail;
  const size_t n = a.size() - head - tail;
  const size_t m = b.size() - head - tail;
  constexpr size_t kMostCells = 4'000'000;
  // Each entry: ' ' (both), '-' (expected only), '+' (actual only), with the
  // line's index in its text.
  struct Step {
    char kind;
    size_t line;
  };
  std::vector<Step> steps;
  for (size_t i = 0; i < head; ++i) steps.push_back({' ', i});
  if ((n + 1) * (m + 1) <= kMostCells) {
    std::vector<unsigned> lcs((n + 1) * (m + 1), 0);
    auto at = [&](size_t i, size_t j) -> unsigned& { return lcs[i * (m + 1) + j]; };
    for (size_t i = n; i-- > 0;)
      for (size_t j = m; j-- > 0;)
        at(i, j) = a[head + i] == b[head + j] ? at(i + 1, j + 1) + 1
                                              : std::max(at(i + 1, j), at(i, j + 1));
    size_t i = 0, j = 0;
    while (i < n || j < m) {
      if (i < n && j < m && a[head + i] == b[head + j]) {
        steps.push_back({' ', head + i});
        ++i;
        ++j;
      } else if (j < m && (i == n || at(i, j + 1) > at(i + 1, j))) {
        steps.push_back({'+', head + j++});
      } else {
        steps.push_back({'-', head + i++});
      }
    }
  } else {
    for (size_t i = 0; i < n; ++i) steps.push_back({'-', head + i});
    for (size_t j = 0; j < m; ++j) steps.push_back({'+', head + j});
  }
  for (size_t i = 0; i < tail; ++i) steps.push_back({' ', a.size() - tail + i});

  // Line numbers of both texts at each step, for the hunk headings.
  std::string out = "--- expected\n+++ actual\n";
  size_t line_a = 0, line_b = 0;
  std::vector<std::pair<size_t, size_t>> numbers;
  for (const Step& s : steps) {
    numbers.push_back({line_a + 1, line_b + 1});
    if (s.kind != '+') ++line_a;
    if (s.kind != '-') ++line_b;
  }
  size_t shown_to = 0;  // steps before this one are already out
  for (size_t k = 0; k < steps.size(); ++k) {
    if (steps[k].kind == ' ') continue;
    size_t from = k > context ? k - context : 0;
    from = std::max(from, shown_to);
    size_t to = k;
    // The hunk runs on while changes follow within twice the context.
    for (size_t q = k; q < steps.size(); ++q) {
      if (steps[q].kind != ' ') to = q;
      if (q > to + 2 * context) break;
    }
    to = std::min(steps.size() - 1, to + context);
    out += "@@ expected line " + std::to_string(numbers[from].first) + ", actual line " +
           std::to_string(numbers[from].second) + " @@\n";
    for (size_t q = from; q <= to; ++q) {
      const Step& s = steps[q];
      const std::string& text = s.kind == '+' ? b[s.line] : a[s.line];
      out += std::string(1, s.kind) + " " + Shown(text, crlf) + "\n";
    }
    shown_to = to + 1;
    k = to;
  }
  return out;
}

}  // namespace lw::test
