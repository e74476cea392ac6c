#include "engine/recipe_book.h"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>

#include "engine/files.h"
#include "engine/port/messages.h"
#include "engine/recipe_page.h"
#include "engine/web_text.h"

namespace lw {

namespace fs = std::filesystem;

namespace {

// A page is written under this suffix and renamed when whole.
constexpr const char* kPartSuffix = ".part";
// How an entry without a title shows in the index.
constexpr std::string_view kUntitled = "(untitled)";
// How much of a page is read to tell whether it is one of a book's.
constexpr size_t kGeneratorProbe = 2048;

std::string Join(const std::string& folder, const std::string& name) {
  return (fs::path(folder) / name).string();
}

// True when the file is a page a book wrote: its head names the generator.
bool IsBookPage(const fs::path& path) {
  InputFile file;
  if (!file.Open(path.string())) return false;
  std::string head(kGeneratorProbe, '\0');
  head.resize(file.Read(head.data(), head.size()));
  const std::string mark = std::string("<meta name=\"generator\" content=\"") + kPageGenerator;
  return head.find(mark) != std::string::npos;
}

// Titles sort without regard to case or a leading article's capital.
std::string SortKey(std::string_view title) {
  std::string key(title);
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

void AppendEntry(std::string& out, const BookEntry& e) {
  out.append("<li class=\"entry\"><a href=\"");
  AppendHtml(out, e.file);
  out.append("\">");
  AppendHtml(out, e.title.empty() ? std::string_view(kUntitled) : std::string_view(e.title));
  out.append("</a>");
  if (!e.categories.empty()) {
    out.append("<span class=\"cats\">");
    for (size_t i = 0; i < e.categories.size(); ++i) {
      if (i > 0) out.append(", ");
      AppendHtml(out, e.categories[i]);
    }
    out.append("</span>");
  }
  out.append("</li>\n");
}

// Filters both lists as the user types: an entry stays when its title and
// categories hold every word typed, in any case; a category whose entries
// are all hidden goes too.
constexpr const char* kSearchScript = R"js(
(function () {
  var box = document.getElementById('search');
  var count = document.getElementById('count');
  var entries = Array.prototype.slice.call(document.querySelectorAll('li.entry'));
  var texts = entries.map(function (li) { return li.textContent.toLowerCase(); });
  var titles = document.querySelectorAll('#by-title li.entry');
  var groups = document.querySelectorAll('section.category');
  function filter() {
    var words = box.value.toLowerCase().split(/\s+/).filter(function (w) { return w; });
    entries.forEach(function (li, i) {
      li.hidden = !words.every(function (w) { return texts[i].indexOf(w) >= 0; });
    });
    var shown = 0;
    titles.forEach(function (li) { if (!li.hidden) shown++; });
    groups.forEach(function (g) { g.hidden = !g.querySelector('li.entry:not([hidden])'); });
    count.textContent = words.length ? shown + ' of ' + titles.length + ' recipes'
                                     : titles.length + ' recipes';
  }
  box.addEventListener('input', filter);
  filter();
})();
)js";

}  // namespace

std::string BookIndexHtml(const std::vector<BookEntry>& entries) {
  // The sort keys once, not for every comparison.
  std::vector<std::pair<std::string, const BookEntry*>> keyed;
  keyed.reserve(entries.size());
  for (const BookEntry& e : entries) keyed.emplace_back(SortKey(e.title), &e);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const BookEntry*> by_title;
  by_title.reserve(entries.size());
  for (const auto& [key, e] : keyed) by_title.push_back(e);
  std::map<std::string, std::vector<const BookEntry*>> by_category;
  for (const BookEntry* e : by_title) {
    if (e->categories.empty()) by_category["(no category)"].push_back(e);
    for (const std::string& c : e->categories) {
      std::vector<const BookEntry*>& list = by_category[c];
      if (list.empty() || list.back() != e) list.push_back(e);
    }
  }

  std::string out;
  out.reserve(256 * entries.size() + 8192);
  AppendPageHead(out, "Recipes");
  out.append(
      "</head>\n<body>\n<main>\n<h1>Recipes</h1>\n"
      "<input type=\"search\" id=\"search\" placeholder=\"Search titles and categories\" "
      "aria-label=\"Search titles and categories\" autocomplete=\"off\">\n"
      "<p class=\"meta\" id=\"count\">");
  out.append(std::to_string(entries.size()));
  out.append(
      " recipes</p>\n<section id=\"by-title\">\n<h2>By title</h2>\n<ul class=\"recipes\">\n");
  for (const BookEntry* e : by_title) AppendEntry(out, *e);
  out.append("</ul>\n</section>\n<section id=\"by-category\">\n<h2>By category</h2>\n");
  for (const auto& [category, list] : by_category) {
    out.append("<section class=\"category\">\n<h3>");
    AppendHtml(out, category);
    out.append("</h3>\n<ul class=\"recipes\">\n");
    for (const BookEntry* e : list) AppendEntry(out, *e);
    out.append("</ul>\n</section>\n");
  }
  out.append("</section>\n</main>\n<script>");
  out.append(kSearchScript);
  out.append("</script>\n</body>\n</html>\n");
  return out;
}

std::vector<BookEntry> ReadBookIndex(std::string_view html) {
  constexpr std::string_view kEntry = "<li class=\"entry\"><a href=\"";
  constexpr std::string_view kCats = "<span class=\"cats\">";
  auto unescape = [](std::string_view text) {
    static constexpr std::pair<std::string_view, char> kReferences[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
    std::string out;
    for (size_t at = 0; at < text.size();) {
      bool replaced = false;
      for (const auto& [ref, c] : kReferences) {
        if (text.substr(at, ref.size()) == ref) {
          out.push_back(c);
          at += ref.size();
          replaced = true;
          break;
        }
      }
      if (!replaced) out.push_back(text[at++]);
    }
    return out;
  };
  std::vector<BookEntry> entries;
  const size_t begin = html.find("id=\"by-title\"");
  const size_t end = html.find("id=\"by-category\"");
  if (begin == std::string_view::npos || end == std::string_view::npos) return entries;
  for (size_t at = html.find(kEntry, begin); at < end; at = html.find(kEntry, at)) {
    at += kEntry.size();
    const size_t line_end = html.find('\n', at);
    const std::string_view line = html.substr(at, line_end - at);
    const size_t href_end = line.find("\">");
    const size_t title_end = line.find("</a>");
    if (href_end == std::string_view::npos || title_end == std::string_view::npos) continue;
    BookEntry e;
    e.file = unescape(line.substr(0, href_end));
    e.title = unescape(line.substr(href_end + 2, title_end - href_end - 2));
    if (e.title == kUntitled) e.title.clear();
    const size_t cats = line.find(kCats, title_end);
    if (cats != std::string_view::npos) {
      const size_t cats_end = line.find("</span>", cats);
      const std::string all =
          unescape(line.substr(cats + kCats.size(), cats_end - cats - kCats.size()));
      for (size_t from = 0; from <= all.size();) {
        size_t comma = all.find(", ", from);
        if (comma == std::string::npos) comma = all.size();
        e.categories.push_back(all.substr(from, comma - from));
        from = comma + 2;
      }
    }
    entries.push_back(std::move(e));
  }
  return entries;
}

bool RecipeBook::CanHold(const std::string& folder, BookMode mode, std::string* error) {
  std::error_code ec;
  const fs::file_status status = fs::status(folder, ec);
  if (!fs::exists(status)) return true;
  if (!fs::is_directory(status)) {
    *error = msg::BookNotAFolder(folder);
    return false;
  }
  if (fs::is_empty(folder, ec) && !ec) return true;
  if (mode == BookMode::New) {
    *error = msg::BookExists(folder);
    return false;
  }
  if (!IsBookPage(fs::path(folder) / kBookIndexName)) {
    *error = msg::BookFolderNotABook(folder);
    return false;
  }
  return true;
}

bool RecipeBook::Fail(std::string text) {
  if (!failed_) error_ = std::move(text);
  failed_ = true;
  return false;
}

bool RecipeBook::Open(const std::string& folder, BookMode mode) {
  folder_ = folder;
  mode_ = mode;
  failed_ = false;
  error_.clear();
  entries_.clear();
  used_names_ = {kBookIndexName};
  std::string why;
  if (!CanHold(folder, mode, &why)) return Fail(why);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder)) return Fail(msg::CannotOpenForWriting(folder));
  if (mode == BookMode::Append) ReadEarlierBook();
  return true;
}

void RecipeBook::ReadEarlierBook() {
  InputFile index;
  if (index.Open(Join(folder_, kBookIndexName))) {
    std::string html(static_cast<size_t>(index.Length()), '\0');
    html.resize(index.Read(html.data(), html.size()));
    entries_ = ReadBookIndex(html);
  }
  // A new page never takes the name of a file that is there.
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder_, ec))
    used_names_.insert(e.path().filename().string());
}

std::string RecipeBook::UniqueFileName(const std::string& title) {
  const std::string stem = FileStemFromTitle(title);
  std::string name = stem + ".html";
  // Collections repeat titles by the hundred: each stem goes on from the
  // number it got to.
  int& n = next_number_[stem];
  if (n == 0) n = 2;
  while (used_names_.count(name) != 0) name = stem + "-" + std::to_string(n++) + ".html";
  used_names_.insert(name);
  return name;
}

bool RecipeBook::WriteWhole(const std::string& name, std::string_view bytes, bool aside) {
  const std::string path = Join(folder_, name);
  const std::string part = aside ? path + kPartSuffix : path;
  // One write of the whole page: a book writes thousands of small files.
  const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return Fail(msg::BookFileNotWritten(path, std::strerror(errno)));
  std::string why;
  for (size_t done = 0; done < bytes.size() && why.empty();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0)
      done += static_cast<size_t>(n);
    else if (n < 0 && errno != EINTR)
      why = std::strerror(errno);
    else if (n == 0)
      why = msg::kNothingWritten;
  }
  if (::close(fd) != 0 && why.empty()) why = std::strerror(errno);
  if (!why.empty()) {
    std::remove(part.c_str());
    return Fail(msg::BookFileNotWritten(path, why));
  }
  if (aside && std::rename(part.c_str(), path.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    std::remove(part.c_str());
    return Fail(msg::BookFileNotWritten(path, why));
  }
  return true;
}

bool RecipeBook::Add(const Recipe& recipe, const UnitWords& units) {
  return Add(MakeReadable(recipe, units));
}

bool RecipeBook::Add(const ReadableRecipe& readable, std::string_view json_ld) {
  if (failed_) return false;
  const std::string name = UniqueFileName(readable.title);
  // A page is written under its own name: a page that fails is removed,
  // so none is ever left half written by a failure, and a book of
  // thousands of pages spares a rename each.
  if (!WriteWhole(name, RecipePageHtml(readable, kBookIndexName, json_ld), false)) return false;
  entries_.push_back(BookEntry{readable.title, readable.categories, name});
  return true;
}

bool RecipeBook::Finish() {
  if (folder_.empty()) return false;
  // The index lists what was written, also after a failed page.
  const bool was_failed = failed_;
  failed_ = false;
  // The index replaces the one of the book before: written aside, it is
  // one or the other whole.
  const bool index_written = WriteWhole(kBookIndexName, BookIndexHtml(entries_), true);
  failed_ = failed_ || was_failed;
  if (!index_written) return false;
  // After a failure the old pages stay: this book is not whole.
  if (mode_ == BookMode::Overwrite && !failed_) {
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder_, ec)) {
      const std::string name = e.path().filename().string();
      if (used_names_.count(name) || e.path().extension() != ".html" || !IsBookPage(e.path()))
        continue;
      std::error_code removed;
      fs::remove(e.path(), removed);
      if (removed) return Fail(msg::BookFileNotRemoved(e.path().string(), removed.message()));
    }
  }
  return !failed_;
}

}  // namespace lw
