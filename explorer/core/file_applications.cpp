/*
 * Asks GIO about applications by content type and launches one by its desktop id. The ids that
 * ApplicationsForFile hands out are the ones OpenWithApplication takes. GIO's objects, lists and
 * strings are released here, so callers get plain C++ values.
 */
#include "explorer/core/file_applications.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <set>

namespace kvx {

namespace {

// The file's content type as the desktop guesses it; "" when unknown.
std::string ContentTypeOf(const std::string& path)
{
    gboolean uncertain = FALSE;
    // No file data is passed, so the guess rests on the name alone.
    gchar* type = g_content_type_guess(path.c_str(), nullptr, 0, &uncertain);
    std::string text = type ? type : "";
    g_free(type);
    return text;
}

// Takes over the list and frees it with its items. Sharing seen between calls is what keeps an
// application from being listed twice.
void AppendApplications(GList* list, std::set<std::string>& seen, std::vector<FileApplication>& apps)
{
    for (GList* item = list; item; item = item->next) {
        GAppInfo* info = G_APP_INFO(item->data);
        const char* id = g_app_info_get_id(info);
        const char* name = g_app_info_get_name(info);
        if (!id || !name || !g_app_info_should_show(info) ||
            !(g_app_info_supports_files(info) || g_app_info_supports_uris(info)))
            continue;
        if (seen.insert(id).second) apps.push_back({id, name});
    }
    g_list_free_full(list, g_object_unref);
}

} // namespace

bool HasDefaultApplication(const std::string& path)
{
    const std::string type = ContentTypeOf(path);
    if (type.empty()) return false;
    GAppInfo* info = g_app_info_get_default_for_type(type.c_str(), FALSE);
    if (!info) return false;
    g_object_unref(info);
    return true;
}

std::vector<FileApplication> ApplicationsForFile(const std::string& path)
{
    std::vector<FileApplication> apps;
    std::set<std::string> seen;
    const std::string type = ContentTypeOf(path);
    // The recommended ones go first, so the full list below adds only the ids still missing.
    if (!type.empty()) AppendApplications(g_app_info_get_recommended_for_type(type.c_str()), seen, apps);
    AppendApplications(g_app_info_get_all(), seen, apps);
    return apps;
}

bool OpenWithApplication(const std::string& applicationId, const std::string& path, std::string& error)
{
    error.clear();
    GDesktopAppInfo* info = g_desktop_app_info_new(applicationId.c_str());
    if (!info) {
        error = "The application \"" + applicationId + "\" is not installed.";
        return false;
    }
    GFile* file = g_file_new_for_path(path.c_str());
    // A one-item list on the stack, enough for the launch call and not to be freed with
    // g_list_free.
    GList files = {file, nullptr, nullptr};
    GError* failure = nullptr;
    const bool started = g_app_info_launch(G_APP_INFO(info), &files, nullptr, &failure);
    if (failure) {
        error = failure->message;
        g_error_free(failure);
    }
    g_object_unref(file);
    g_object_unref(info);
    return started;
}

} // namespace kvx
