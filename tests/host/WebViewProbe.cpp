// A GTK module for the window tests. Loaded through GTK_MODULES into the web view's helper process,
// it runs the async function body in $OSTREL_PROBE_SCRIPT in the plug-in's page once the page has
// loaded, and writes what the function returns, as text, to the file $OSTREL_PROBE_OUT.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace
{
gchar* script = nullptr;
gchar* outFile = nullptr;

void writeResult (GObject* view, GAsyncResult* result, gpointer)
{
    GError* error = nullptr;
    auto* value = webkit_web_view_call_async_javascript_function_finish (WEBKIT_WEB_VIEW (view), result, &error);
    auto* text = value != nullptr ? jsc_value_to_string (value)
                                  : g_strconcat ("error: ", error != nullptr ? error->message : "none", nullptr);
    g_file_set_contents (outFile, text, -1, nullptr);
    g_free (text);
    if (value != nullptr)
        g_object_unref (value);
    if (error != nullptr)
        g_error_free (error);
}

gboolean onLoadChanged (GSignalInvocationHint*, guint count, const GValue* params, gpointer)
{
    if (count < 2 || g_value_get_enum (params + 1) != WEBKIT_LOAD_FINISHED)
        return TRUE;

    auto* view = WEBKIT_WEB_VIEW (g_value_get_object (params));
    const auto* uri = webkit_web_view_get_uri (view);
    if (uri != nullptr && g_str_has_prefix (uri, "juce:"))
        webkit_web_view_call_async_javascript_function (view, script, -1, nullptr, nullptr, nullptr, nullptr,
                                                        writeResult, nullptr);
    return TRUE;
}
} // namespace

extern "C" G_MODULE_EXPORT void gtk_module_init (gint*, gchar***)
{
    script = g_strdup (g_getenv ("OSTREL_PROBE_SCRIPT"));
    outFile = g_strdup (g_getenv ("OSTREL_PROBE_OUT"));
    // WebKit's own processes, started from this one, go without the module.
    g_unsetenv ("GTK_MODULES");
    if (script == nullptr || outFile == nullptr)
        return;

    // A signal exists once its class does.
    const auto viewClass = g_type_class_ref (WEBKIT_TYPE_WEB_VIEW);
    g_signal_add_emission_hook (g_signal_lookup ("load-changed", WEBKIT_TYPE_WEB_VIEW), 0, onLoadChanged, nullptr,
                                nullptr);
    g_type_class_unref (viewClass);
}
