// Linked with every object of a library and nothing above its own dependencies: the link
// fails when the library needs a Qt Widgets or Qt Gui symbol.
int main()
{
    return 0;
}
