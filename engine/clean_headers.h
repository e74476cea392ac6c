// The switch RemoveHeaders: mail and news headers, quoted replies and
// signatures stay out of the directions.
//
// Every line of a recipe that is neither an ingredient nor blank joins its
// directions, so a recipe from a posting begins with the posting's headers
// (Path, From, Newsgroups, Subject, Date, Message-ID ...) and ends with its
// poster's signature. With the switch on, after the classifier:
//   - the header block at the top of the posting (mail and news header lines
//     with their continuation lines, and the subject, author and date lines
//     that archives print in their place, below at most a page title or two)
//     gives its lines exactly BlankLine: no title, no directions;
//   - so do header blocks of articles re-posted inside the posting (two or
//     more header lines in a row, indented or quoted), "-----Original
//     Message-----" lines, quoted reply lines ("> ...", "JD> ...") with the
//     "... writes:" line above them, and signatures: the lines after a "-- "
//     line, a rule at the end of a posting with a name and addresses after
//     it, a paragraph of a few short lines that gives an address (a name and
//     the mail address under it, as posters sign each part of a
//     collection), and FidoNet's "* Origin:" lines;
//   - before the classifier, a quoted block that holds an ingredient list
//     (a reply that quotes a whole recipe) loses one level of quote marks, so
//     that its recipe is read like any other;
// and every recipe's directions end with one line saying who posted it and
// when, made from the From and Date headers (or the archive's author and
// date lines), so that no recipe loses its attribution.
#pragma once

#include <string>

namespace lw {

struct ConversionRun;

// Before ClassifyLines: a quoted block that holds an ingredient list loses
// one level of quote marks.
void UnquoteQuotedRecipes(ConversionRun& run);
// After ClassifyLines: header, quote and signature lines become BlankLine
// (an ingredient line is left as it is).
void MarkHeadersAndSignatures(ConversionRun& run);
// "Posted by NAME on DATE" from the posting's header block; empty when it
// names neither.
std::string PostingAttribution(const ConversionRun& run);
// Appends the posting's attribution to the recipe's directions as their last
// line, and keeps its author and date in the recipe's origin.
void AppendAttribution(ConversionRun& run);

}  // namespace lw
