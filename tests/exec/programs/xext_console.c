/* A console program linked with libXext alone, which in turn needs
   libX11: libX11 reaches it only indirectly. */
int main(void) { return 0; }
