/*
 * Gives the same answer for each authoring format: it is not available. The writers create no
 * file; they put the shared reason in the error text and return false. All are virtual, so a
 * derived class can replace them one at a time, together with IsAvailable.
 */
#include "browser/core/authoring_writers.h"

namespace kvx {

namespace {

bool NotAvailable(std::string& error)
{
    error = kWriterNotAvailable;
    return false;
}

} // namespace

bool AuthoringWriters::IsAvailable(AuthoringFormat) const { return false; }

bool AuthoringWriters::WriteSvg(const std::string&, const std::string&, std::string& error)
{
    return NotAvailable(error);
}

bool AuthoringWriters::WriteShapeFile(const CMySWFParse&, const CSWFTag&, const std::string&, std::string& error)
{
    return NotAvailable(error);
}

bool AuthoringWriters::WriteFla(const std::string&, const std::string&, std::string& error)
{
    return NotAvailable(error);
}

bool AuthoringWriters::WriteSpriteHtml5(const CMySWFParse&, const CSWFTag&, const std::string&, std::string& error)
{
    return NotAvailable(error);
}

bool AuthoringWriters::WriteMxml(const FlexEntry&, const std::string&, std::string& error)
{
    return NotAvailable(error);
}

} // namespace kvx
