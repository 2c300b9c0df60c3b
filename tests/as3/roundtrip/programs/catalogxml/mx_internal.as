package {
    public namespace mx_internal = "http://www.example.com/2006/internal";
}
