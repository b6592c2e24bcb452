/* The layer check's programs are linked, never run (cmake/Modules.cmake). */
int main(void) {
    return 0;
}
