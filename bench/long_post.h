#pragma once
// One very long post as the forum's post pages hold it: paragraphs of sentences, some naming their author in
// bold, some linking to the post they answer. Given as HTML for the parser's side and as a document of text
// sections built through the section interface, as the tree builder builds them, for layout and painting.
#include "html/doc/document_state.h"
#include "html/layout/cell.h"
#include "html/style/style_list.h"
#include "html/style/style_props.h"

#include <string>
#include <vector>

namespace long_post {

// One piece of a paragraph: plain text, a bold name, or a link.
struct Piece
{
    enum Kind { Text, Bold, Link } Kind;
    std::string Chars;
    std::string Url;
};
using Paragraph = std::vector<Piece>;

// Paragraphs of one to four sentences of six to sixteen words until the page holds about `bytes` bytes of HTML,
// which html receives.
std::vector<Paragraph> LongPost(size_t bytes, std::string& html);

// The default style sheet of a document and its stack of style levels, the root level on it.
struct DocumentStyles
{
    html::TStyleList styles;
    html::TPropStack stack;

    explicit DocumentStyles(html::TDocState& doc);
    // The first level pushed is the block's; each later one a child of it, as inline elements inside a P are.
    html::TProperties& Push(const char* tag, const char* pseudo);
};

// A document holding the post as one cell of paragraphs.
struct PostDocument
{
    html::TDocState doc;
    DocumentStyles style{doc};
    html::TCell cell{&doc};

    explicit PostDocument(const std::vector<Paragraph>& post);
};

} // namespace long_post
