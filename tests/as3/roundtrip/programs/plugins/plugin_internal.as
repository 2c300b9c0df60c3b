package {
    public namespace plugin_internal = "http://example.org/plugins/internal";
}
