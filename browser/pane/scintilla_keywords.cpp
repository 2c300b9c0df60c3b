/*
 * Defines the one word list that the code view gives its lexer as keyword set 0
 * (CScintillaWnd::SetUp), so a word listed here gets the keyword colour where it stands as an
 * identifier of its own, outside strings and comments. Including the header is needed for more
 * than form: a const array at namespace scope has internal linkage by default, and only the extern
 * declaration seen first lets other sources link to this definition. Nothing is computed at
 * start-up; the list is constant data.
 */
#include "browser/pane/scintilla_keywords.h"

namespace kvx {

// The adjacent literals join into one string with nothing put between them, so each must end with
// a blank before its closing quote: without it "dynamic_cast " and "else " would meet as
// "dynamic_castelse" and neither word would be coloured. The comments between the literals do not
// break the string. The lexer compares with case, so class and Class, or null and NULL, need an
// entry each. Order carries no meaning and a repeated word, such as package, changes nothing, so a
// new word can go into any of the literals as long as the blanks stay.
const char kActionScriptKeywords[] =
    // The C-style family the lexer knows.
    "asm auto bool break case catch char class const const_cast continue default delete do double dynamic_cast "
    "else enum explicit export extern false float for friend goto if inline int long mutable namespace new "
    "operator private protected public register reinterpret_cast return short signed sizeof static static_cast "
    "struct switch template this throw true try typedef typeid typename union unsigned using virtual void "
    "volatile "
    // ActionScript.
    "< > script _root wchar_t while function override import var extends _global #endinitclip #include "
    "#initclip __proto__ _accProps _alpha _currentframe _droptarget _focusrect _framesloaded _height "
    "_highquality _lockroot _name _parent _quality _rotation _soundbuftime _target _totalframes _url "
    "_visible _width _x _xmouse _xscale _y _ymouse _yscale arguments as dynamic each finally get implements "
    "in instanceof interface internal intrinsic is native null undefined set super typeof with package "
    "add and eq ge gt le lt ne not or on onClipEvent tellTarget ifFrameLoaded "
    "Accessibility Array AsBroadcaster Boolean Button Camera Color ContextMenu ContextMenuItem CustomActions "
    "Date Error Function Key LoadVars LocalConnection Math Microphone Mouse MovieClip MovieClipLoader "
    "NetConnection NetStream Number Object PrintJob Selection SharedObject Sound Stage String StyleSheet "
    "System TextField TextFormat TextSnapshot Video XML XMLNode XMLSocket int uint Vector Class Namespace "
    "QName RegExp Dictionary Event EventDispatcher Sprite DisplayObject DisplayObjectContainer Loader "
    "URLLoader URLRequest ByteArray Bitmap BitmapData Matrix Point Rectangle Timer "
    "attachMovie createEmptyMovieClip createTextField duplicateMovieClip getBounds getBytesLoaded "
    "getBytesTotal getDepth getInstanceAtDepth getNextHighestDepth getURL globalToLocal gotoAndPlay "
    "gotoAndStop hitTest lineStyle lineTo loadMovie loadMovieNum loadVariables loadVariablesNum localToGlobal "
    "moveTo nextFrame nextScene play prevFrame prevScene print printAsBitmap removeMovieClip setMask "
    "startDrag stop stopAllSounds stopDrag swapDepths toggleHighQuality trace unloadMovie unloadMovieNum "
    "beginFill beginGradientFill clear curveTo endFill fscommand call chr eval escape unescape int length "
    "mbchr mblength mbord mbsubstring ord random substring targetPath isFinite isNaN parseFloat parseInt "
    "setInterval clearInterval setTimeout clearTimeout updateAfterEvent addListener removeListener "
    "addEventListener removeEventListener dispatchEvent hasOwnProperty isPrototypeOf toString valueOf "
    "apply push pop shift unshift slice splice sort sortOn concat join reverse indexOf lastIndexOf charAt "
    "charCodeAt fromCharCode split substr toLowerCase toUpperCase abs acos asin atan atan2 ceil cos exp "
    "floor log max min pow round sin sqrt tan getTime getDate getDay getFullYear getHours getMinutes "
    "getMonth getSeconds attachSound loadSound start setVolume getVolume setPan getPan onLoad onEnterFrame "
    "onUnload onMouseDown onMouseUp onMouseMove onKeyDown onKeyUp onPress onRelease onReleaseOutside "
    "onRollOver onRollOut onDragOver onDragOut onSetFocus onKillFocus onChanged onScroller onData "
    "onSoundComplete onResize onClose onConnect onXML load send sendAndLoad parseXML createElement "
    "createTextNode appendChild removeNode cloneNode firstChild lastChild nextSibling previousSibling "
    "parentNode childNodes attributes nodeName nodeType nodeValue text htmlText textColor autoSize border "
    "selectable embedFonts multiline wordWrap maxChars restrict variable html scroll maxscroll hscroll "
    "enabled useHandCursor tabEnabled tabIndex focusEnabled menu trackAsMenu prototype constructor "
    "Infinity NaN E LN10 LN2 LOG10E LOG2E PI SQRT1_2 SQRT2 MAX_VALUE MIN_VALUE NEGATIVE_INFINITY "
    "POSITIVE_INFINITY BACKSPACE CAPSLOCK CONTROL DELETEKEY DOWN END ENTER ESCAPE HOME INSERT LEFT PGDN "
    "PGUP RIGHT SHIFT SPACE TAB UP xmlDecl NULL package ";

} // namespace kvx
