/*
 * Writes a text's paragraphs and runs as HTML and stores the result as its initial text. For each
 * run, Write opens font, bold, italic and link, appends the escaped text and closes all but the
 * font in reverse order. Each of these Open calls pushes whether it wrote a start tag, and the
 * matching Close pops that flag, so calls must be paired and nested. Fonts stay open to the end of
 * the line, so that later runs need only state differences.
 */
#include "model/text/html_text_writer.h"

#include "model/text/html_tag.h"
#include "model/text/text.h"

#include <cstdio>

namespace kvx {

namespace {

bool PopTag(std::vector<bool>& tags)
{
    // A Close without its Open finds no flag and so writes nothing.
    if (tags.empty()) return false;
    const bool written = tags.back();
    tags.pop_back();
    return written;
}

std::u16string ColorText(int32_t rgb)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%.2X%.2X%.2X", unsigned(rgb >> 16 & 0xFF), unsigned(rgb >> 8 & 0xFF),
                  unsigned(rgb & 0xFF));
    return std::u16string(text, text + 7);
}

std::u16string Decimal(int32_t value)
{
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

// The rich text keeps red in the low byte.
int32_t Rgb(int32_t bgr)
{
    return (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
}

} // namespace

void HtmlTextWriter::Write(zelText& text)
{
    *this = HtmlTextWriter();
    const auto& lines = text.paragraphs;
    // The inner loop advances i. Of three lines with newParagraph set on the first and third, the
    // first two share one P and the third gets its own.
    for (size_t i = 0; i < lines.size();) {
        OpenParagraph(lines[i]->alignment);
        do {
            for (const auto& run : lines[i]->runs) {
                const CTextFormat& format = run->format;
                OpenFont(format.fontName, format.size / 20, Rgb(format.color));
                if (format.bold) OpenBold();
                if (format.italic) OpenItalic();
                const bool link = !format.url.empty();
                if (link) OpenLink(format.url, format.target);
                HtmlEscapeText(output_, run->text);
                if (link) CloseLink();
                if (format.italic) CloseItalic();
                if (format.bold) CloseBold();
            }
            while (!fontTags_.empty()) CloseFont();
            ++i;
        } while (i < lines.size() && !lines[i]->newParagraph);
        CloseParagraph();
    }
    text.dynaInfo.initialText = output_;
}

void HtmlTextWriter::OpenParagraph(int32_t alignment)
{
    HtmlTag p(u"P");
    p.SetAttribute(u"ALIGN", alignment == 0   ? u"LEFT"
                             : alignment == 1 ? u"CENTER"
                             : alignment == 2 ? u"RIGHT"
                             : alignment == 3 ? u"JUSTIFY"
                                              : u"");
    output_ += p.GetText();
}

void HtmlTextWriter::CloseParagraph()
{
    output_ += u"</P>";
}

void HtmlTextWriter::OpenFont(const std::u16string& face, int32_t size, int32_t color)
{
    const FontRecord* open = fonts_.empty() ? nullptr : &fonts_.back();
    HtmlTag font(u"FONT");
    bool any = false;
    // With size 12 open, a run that differs only in being size 14 writes just SIZE, but the record
    // pushed below is complete, as the next run is compared with it alone.
    if (!open || open->face != face) font.SetAttribute(u"FACE", face), any = true;
    if (!open || open->size != size) font.SetAttribute(u"SIZE", Decimal(size)), any = true;
    if (!open || open->color != color) font.SetAttribute(u"COLOR", ColorText(color)), any = true;
    // Pushed even when nothing is written; fonts_ gains an entry only with a true flag, which is
    // why CloseFont pops it only then.
    fontTags_.push_back(any);
    if (!any) return;
    output_ += font.GetText();
    fonts_.push_back({face, size, color});
}

void HtmlTextWriter::CloseFont()
{
    if (!PopTag(fontTags_)) return;
    output_ += u"</FONT>";
    fonts_.pop_back();
}

void HtmlTextWriter::OpenBold()
{
    // Inside an open B nothing is written, and the false flag keeps the matching CloseBold from
    // ending the outer element.
    const bool write = bold_ <= 0;
    boldTags_.push_back(write);
    if (!write) return;
    output_ += u"<B>";
    ++bold_;
}

void HtmlTextWriter::CloseBold()
{
    if (!PopTag(boldTags_)) return;
    output_ += u"</B>";
    --bold_;
}

void HtmlTextWriter::OpenItalic()
{
    const bool write = italic_ <= 0;
    italicTags_.push_back(write);
    if (!write) return;
    output_ += u"<I>";
    ++italic_;
}

void HtmlTextWriter::CloseItalic()
{
    if (!PopTag(italicTags_)) return;
    output_ += u"</I>";
    --italic_;
}

void HtmlTextWriter::OpenLink(const std::u16string& url, const std::u16string& target)
{
    HtmlTag a(u"A");
    a.SetAttribute(u"HREF", url);
    a.SetAttribute(u"TARGET", target);
    output_ += a.GetText();
    // A link always writes its tag, so the flag serves only to show CloseLink that one is open.
    linkTags_.push_back(true);
}

void HtmlTextWriter::CloseLink()
{
    if (!PopTag(linkTags_)) return;
    output_ += u"</A>";
}

} // namespace kvx
