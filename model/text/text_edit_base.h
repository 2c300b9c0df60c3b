// The root of a text's rich-text model: it works on the lines and the box
// of the text that owns it.
#pragma once

class zelText;

class CTextEditBase {
public:
    explicit CTextEditBase(zelText* owner) : owner_(owner) {}
    virtual ~CTextEditBase() = default;
    CTextEditBase(const CTextEditBase&) = delete;
    CTextEditBase& operator=(const CTextEditBase&) = delete;

    zelText* Owner() const { return owner_; }

private:
    zelText* owner_;
};
