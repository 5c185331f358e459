// Program entry; the Qt application and the main routine are tied together here.
int main() { return 0; }
