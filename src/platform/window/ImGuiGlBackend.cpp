// The overlay's OpenGL backend, built against libepoxy instead of the small loader Debian ships with
// it: that loader fills one function pointer past the end of its table (a write out of bounds at
// start-up). Taking the backend's own source keeps the rest of it unchanged.
//
// One change: the font atlas goes up as a single coverage channel read as (1, 1, 1, coverage), not
// as an RGBA copy. With the 64 px UI fonts the copy is 8 MB in memory and 8 MB more in the software
// driver, at the start-up's peak; one channel draws the same and takes a quarter.
#include <epoxy/gl.h>
#include <imgui.h>  // before the renaming below touches its declarations

namespace {

void upload_font_coverage(GLenum target, GLint level, GLint, GLsizei width, GLsizei height, GLint border, GLenum,
                          GLenum type, const void* coverage) {
    GLint unpack = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(target, level, GL_R8, width, height, border, GL_RED, type, coverage);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpack);
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(target, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
}

}  // namespace

#define IMGUI_IMPL_OPENGL_LOADER_CUSTOM
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wcast-function-type"
#pragma GCC diagnostic ignored "-Wunused-variable"
// The backend's only texture upload is the font atlas.
#define GetTexDataAsRGBA32 GetTexDataAsAlpha8
#pragma push_macro("glTexImage2D")
#undef glTexImage2D
#define glTexImage2D upload_font_coverage
#include "/usr/share/doc/libimgui-dev/examples/backends/imgui_impl_opengl3.cpp"
#pragma pop_macro("glTexImage2D")
#undef GetTexDataAsRGBA32
#pragma GCC diagnostic pop
