/*
 * Fills the shared function table by name lookup, then builds shader programs through it. loadGL
 * must succeed with a context current before buildGLProgram runs, since shader work calls through
 * those pointers. Failures come back as false or 0, with text written only if the caller passed an
 * error string.
 */
#include "kit/platform/glFuncs.h"

#include <SDL.h>

namespace kit {

GLFuncs gl;

bool loadGL(std::string* error) {
  bool ok = true;
#define LUMAVEX_GL_LOAD(type, name)                                          \
  gl.name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));      \
  if (!gl.name && ok) {                                                      \
    ok = false;                                                              \
    if (error) *error = "OpenGL function gl" #name " is missing";            \
  }
  // The loop of lookups goes on after a miss, but ok lets only the first missing name reach error.
  LUMAVEX_GL_FUNCS(LUMAVEX_GL_LOAD)
#undef LUMAVEX_GL_LOAD
  return ok;
}

static GLuint compileShader(GLenum kind, const char* src, std::string* error) {
  GLuint s = gl.CreateShader(kind);
  gl.ShaderSource(s, 1, &src, nullptr);
  gl.CompileShader(s);
  GLint ok = 0;
  gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // Longer logs are cut to 2047 characters plus the terminator.
    char log[2048] = {};
    gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                        " shader: " + log;
    gl.DeleteShader(s);
    return 0;
  }
  return s;
}

GLuint buildGLProgram(const char* vertexSrc, const char* fragmentSrc, std::string* error) {
  GLuint vs = compileShader(GL_VERTEX_SHADER, vertexSrc, error);
  if (!vs) return 0;
  GLuint fs = compileShader(GL_FRAGMENT_SHADER, fragmentSrc, error);
  if (!fs) {
    gl.DeleteShader(vs);
    return 0;
  }
  GLuint p = gl.CreateProgram();
  gl.AttachShader(p, vs);
  gl.AttachShader(p, fs);
  gl.LinkProgram(p);
  // Attached shaders are only marked for deletion here; GL frees them once the program is deleted.
  gl.DeleteShader(vs);
  gl.DeleteShader(fs);
  GLint ok = 0;
  gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    gl.GetProgramInfoLog(p, sizeof log, nullptr, log);
    if (error) *error = std::string("program link: ") + log;
    gl.DeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace kit
