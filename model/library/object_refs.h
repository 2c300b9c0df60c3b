// References from a streamed model object to a library component (by
// character id) or to a font (by face name and style), resolved against
// the current library of the data keeper.
#pragma once

namespace kvx {

class iBinStream;
class oBinStream;
class zelFont;
class zelObj;

// The object's character id as int16; 0 for none.
void WriteObjectRef(oBinStream& out, const zelObj* object);
// The current library's component with the id read; null for id 0, an id
// the library does not hold or a damaged stream.
zelObj* ReadObjectRef(iBinStream& in);

// The face name, then the font's bold, italic and wide-codes bytes.
void WriteFontRef(oBinStream& out, const zelFont& font);
// The current library's font with that face name, bold and italic flags,
// made and added when there is none (the third byte is read, not used);
// null for a damaged stream.
zelFont* ReadFontRef(iBinStream& in);

} // namespace kvx
