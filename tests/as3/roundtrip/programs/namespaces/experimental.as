package {
    public namespace experimental = "http://example.org/experimental";
}
