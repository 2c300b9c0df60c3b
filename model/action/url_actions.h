// Simple actions that become a GetURL2 record: getURL itself, fscommand,
// JavaScript URLs, loading and unloading movies, and mailto links.
#pragma once

#include "model/action/action_tag.h"

namespace kvx {

class CActionGetURL : public CSWFActionTag {
public:
    CActionGetURL() : CSWFActionTag(ActionTagGetURL) {}

    // Record count, method byte, window, URL.
    void WriteOwnPart(oBinStream& out) const override;
    bool ReadOwnPart(iBinStream& in) override;
    int CopyTo(CSWFActionTag* target) const override;
    // getURL("url","window").
    std::string GetText() const override;
    // A push of the URL and the window and GetURL2 with the method; nothing
    // when both are empty.
    void BuildRecords(ActionRecordList& records) override { BuildGetUrl(records, url, window, method); }

    // GetURL2's send method (0 none, 1 GET, 2 POST), 0x40 loads into a target.
    uint8_t method = 0;
    std::string window;
    std::string url;

protected:
    explicit CActionGetURL(uint8_t kind) : CSWFActionTag(kind) {}
    void BuildGetUrl(ActionRecordList& records, const std::string& toUrl, const std::string& toWindow,
                     uint8_t withMethod);
};

class CActionFSCommand : public CActionGetURL {
public:
    CActionFSCommand() : CActionGetURL(ActionTagFSCommand) {}
    // The getURL part, then arguments and command.
    void WriteOwnPart(oBinStream& out) const override;
    bool ReadOwnPart(iBinStream& in) override;
    int CopyTo(CSWFActionTag* target) const override;
    // fscommand("command","arguments").
    std::string GetText() const override;
    // getURL("FSCommand:command", "arguments"); an empty command or empty
    // arguments leave the getURL part's URL or window in their place.
    void BuildRecords(ActionRecordList& records) override;

    std::string arguments;
    std::string command;
};

class CActionJavaScript : public CActionGetURL {
public:
    CActionJavaScript() : CActionGetURL(ActionTagJavaScript) {}
    // The getURL part, then the script.
    void WriteOwnPart(oBinStream& out) const override;
    bool ReadOwnPart(iBinStream& in) override;
    int CopyTo(CSWFActionTag* target) const override;
    // javaScript:"script".
    std::string GetText() const override;
    // getURL("javascript:script;void(0);").
    void BuildRecords(ActionRecordList& records) override;

    std::string script;
};

class CActionLoadImgMovie : public CActionGetURL {
public:
    CActionLoadImgMovie() : CActionGetURL(ActionTagLoadImgMovie) {}
    // The getURL part, then to-level and unload (bools) and the int16 level.
    void WriteOwnPart(oBinStream& out) const override;
    bool ReadOwnPart(iBinStream& in) override;
    int CopyTo(CSWFActionTag* target) const override;
    // loadMovieNum, loadMovie, unloadMovieNum or unloadMovie.
    std::string GetText() const override;
    // getURL to the window "_levelN" or the target (the window): the URL
    // with method 0x40 to load, an empty URL with method 0 to unload.
    void BuildRecords(ActionRecordList& records) override;

    bool toLevel = true;
    bool unload = false;
    int16_t level = 0;
};

class CActionMailto : public CActionGetURL {
public:
    CActionMailto() : CActionGetURL(ActionTagMailto) {}
    // The getURL part, then body, cc, subject and to.
    void WriteOwnPart(oBinStream& out) const override;
    bool ReadOwnPart(iBinStream& in) override;
    int CopyTo(CSWFActionTag* target) const override;
    // mailto:to;CC:cc;subject:subject (the body is not shown).
    std::string GetText() const override;
    // getURL("mailto:to?cc=..&subject=..&body=..") with the parts that are not empty.
    void BuildRecords(ActionRecordList& records) override;

    std::string body;
    std::string cc;
    std::string subject;
    std::string to;
};

} // namespace kvx
