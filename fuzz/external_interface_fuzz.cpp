// ExternalInterface requests and replies from a player movie: any text must
// read without a crash, and a reply's items must give their texts.
#include "preview/core/external_interface_xml.h"

#include <string>

using namespace kvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kvx::XML_FUNC;
    const std::string text(reinterpret_cast<const char*>(data), size);
    CXmlFuncDesc request;
    request.SetRequest(text);
    request.GetName();
    CXmlArgumentList arguments;
    request.ParseArguments(arguments);
    CXmlArray reply;
    reply.ParseReply(text);
    std::string item;
    for (int i = 0; i <= reply.ItemCount(); ++i) reply.GetItemText(i, item);
    CXmlNumber::ParseReply(text);
    return 0;
}
