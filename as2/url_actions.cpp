// Handlers of GetURL and GetURL2 and the forms they stand for: getURL,
// fscommand, loadMovie, loadVariables, unloadMovie and their level forms.
#include "as2/action_handlers.h"

#include "as2/action_codes.h"
#include "script/code_formatter.h"
#include "script/expression_text.h"
#include "script/source_text.h"
#include "util/string_util.h"

namespace kvx {

namespace {

constexpr std::string_view kFsCommandPrefix = "fscommand:";
// Targets of this form address a level, not a clip.
constexpr std::string_view kLevelPrefix = "_level";
constexpr std::string_view kLevelLiteral = "\"_level\"";

// GetURL2 flags: the top two bits say what is loaded into what, the low four the send method.
constexpr int kModeShift = 6;
constexpr uint8_t kModeIntoClip = 1;
constexpr uint8_t kModeVariablesIntoLevel = 2;
constexpr uint8_t kMethodMask = 0x0F;
constexpr uint8_t kMethodGet = 1;
constexpr uint8_t kMethodPost = 2;

// The level number of a target such as _level1, escaped for the output mode.
std::string LevelNumber(std::string_view target)
{
    return CCodeFormatter::GetInstance()->EscapeHtml(EscapeStringLiteral(target.substr(kLevelPrefix.size()), false));
}

std::unique_ptr<CSWFOperand> UrlAsRead(std::string url)
{
    auto operand = std::make_unique<CSWFOperand>();
    operand->valueType = VT_STRING;
    operand->text = std::move(url);
    return operand;
}

bool IsLevelLiteral(const CSWFOperand& operand)
{
    return operand.IsPlainValue() && operand.valueType == VT_STRING && operand.text.size() >= kLevelLiteral.size() &&
           operand.text.starts_with(kLevelLiteral.substr(0, kLevelLiteral.size() - 1));
}

} // namespace

// The tests look at the strings as read, so both output modes agree.
void as2::ActionGetUrl(ActionContext& cx)
{
    std::string url = cx.ReadString();
    const std::string target = cx.ReadString();
    const std::string quotedUrl = kvx::StringLiteral(url);
    const std::string quotedTarget = kvx::StringLiteral(target);
    // "_level" without a number names no level.
    const bool toLevel = target.size() > kLevelPrefix.size() && target.starts_with(kLevelPrefix);
    std::string text;
    if (StartsWithIgnoringCase(url, kFsCommandPrefix)) {
        const std::string command = kvx::StringLiteral(std::string_view(url).substr(kFsCommandPrefix.size()));
        text = target.empty() ? kvx::JoinText({"fscommand(", command, ");"})
                              : kvx::JoinText({"fscommand(", command, ", ", quotedTarget, ");"});
    } else if (url.empty()) {
        text = toLevel ? kvx::JoinText({"unloadMovieNum(", LevelNumber(target), ");"})
                       : kvx::JoinText({"unloadMovie(", quotedTarget, ");"});
    } else if (toLevel) {
        text = kvx::JoinText({"loadMovieNum(", quotedUrl, ", ", LevelNumber(target), ");"});
    } else if (target.empty()) {
        text = kvx::JoinText({"getURL(", quotedUrl, ");"});
    } else {
        text = kvx::JoinText({"getURL(", quotedUrl, ", ", quotedTarget, ");"});
    }
    CSWFStatement* statement = cx.AddActionStatement(SK_PLAIN, kActionGetUrl, std::move(text));
    statement->children.push_back(UrlAsRead(std::move(url)));
}

void as2::ActionGetUrl2(ActionContext& cx)
{
    const uint8_t flags = cx.ReadU8();
    std::unique_ptr<CSWFOperand> target = cx.PopOperand();
    std::unique_ptr<CSWFOperand> url = cx.PopOperand();

    const uint8_t mode = flags >> kModeShift;
    bool clip = mode == kModeIntoClip;
    bool level = mode == kModeVariablesIntoLevel;
    const bool variables = mode >= kModeVariablesIntoLevel;
    bool unload = false;

    // "_level" + n, or a literal "_levelN": the level number alone.
    const std::string shownTarget = CCodeFormatter::GetInstance()->StripColorSpans(target->text);
    if (shownTarget.starts_with(kLevelLiteral)) {
        clip = level = true;
        if (shownTarget.size() > kLevelLiteral.size() && target->child1) target->text = target->child1->text;
    } else if (IsLevelLiteral(*target)) {
        clip = level = true;
        const size_t start = kLevelLiteral.size() - 1;
        target->text = target->text.substr(start, target->text.size() - start - 1);
    }
    if (url->text == "\"\"") clip = unload = true;

    std::string name = "getURL";
    if (unload)
        name = level ? "unloadMovieNum" : "unloadMovie";
    else if (variables)
        name = level ? "loadVariablesNum" : "loadVariables";
    else if (level)
        name = "loadMovieNum";
    else if (clip)
        name = "loadMovie";
    // "fscommand:" + command: the command alone.
    if (!clip && url->operatorCode == OP_ADD && url->child1 && url->child2 &&
        url->child2->text.size() == kFsCommandPrefix.size() + 2 &&
        StartsWithIgnoringCase(url->child2->text, "\"" + std::string(kFsCommandPrefix) + "\"")) {
        name = "fscommand";
        url->text = url->child1->text;
    }

    const std::string urlText = kvx::InsertedText(*url);
    const std::string targetText = kvx::InsertedText(*target);
    const uint8_t method = flags & kMethodMask;
    std::string text;
    if (method == kMethodGet || method == kMethodPost)
        text = kvx::JoinText({name, "(", urlText, ", ", targetText, ", ",
                              kvx::StringLiteral(method == kMethodGet ? "GET" : "POST"), ");"});
    else if (unload)
        text = kvx::JoinText({name, "(", targetText, ");"});
    else
        text = kvx::JoinText({name, "(", urlText, ", ", targetText, ");"});
    CSWFStatement* statement = cx.AddActionStatement(SK_PLAIN, kActionGetUrl2, std::move(text));
    // The exporters read the URL from the first operand.
    statement->children.push_back(std::move(url));
    statement->children.push_back(std::move(target));
}

} // namespace kvx
