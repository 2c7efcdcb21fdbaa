/* A small stand-in for the native library file, for the entry-point table's library-loading path. */
#include <string.h>

typedef void* (*Lookup)(const char*);

static int registered = 0;
static int started = 0;

void quobbler_native_register(Lookup lookup) { registered = lookup && lookup("alloc_field") ? 1 : 0; }
void quobbler_native_start(void) { started = registered; }

/* 1000 once the library was handed the runtime's lookup, plus 100 once started after it. */
static double getTimer(void) { return 1000.0 * registered + 100.0 * started; }
static int getWidthPlusOne(int a) { return a + 1; }
static void viewport(int x, int y, int w, int h) { (void)x; (void)y; (void)w; (void)h; }

void* wren_system_get_timer__prime(const char* sig) { return strcmp(sig, "d") == 0 ? (void*)&getTimer : 0; }
/* Exported only under the library-prefixed name. */
void* wren_wren_gl_get_integer__prime(const char* sig) { return strcmp(sig, "ii") == 0 ? (void*)&getWidthPlusOne : 0; }
void* wren_gl_viewport__prime(const char* sig) { return strcmp(sig, "iiiiv") == 0 ? (void*)&viewport : 0; }
