/*
 * Declares a table of OpenGL function pointers from one macro list, together with the calls that
 * fill it and build shader programs with it. The list is expanded with different macros: here it
 * declares the members of GLFuncs, and in glFuncs.cpp it looks up each function by name, so the
 * two cannot drift apart. Callers share the single object gl. A GL context must be current before
 * loadGL runs, and loadGL must have succeeded before anything calls through the table or builds a
 * program.
 */
#pragma once
// The OpenGL 3.3 core functions the kit uses, loaded at run time through SDL so that the same
// table works on GLX and EGL contexts. Call through kit::gl (gl.Clear(...)) after loadGL.
#include <GL/glcorearb.h>

#include <string>

namespace kit {

// Each entry gives the pointer type, then the function name without its gl prefix, because the
// loader adds the prefix itself. X(PFNGLCLEARPROC, Clear) therefore yields a member named Clear
// and a lookup of "glClear". To add a function, add one entry here. The type must match the name:
// the loader uses reinterpret_cast, so a mismatched pair still compiles and is then called with
// the wrong signature. Every line but the last needs its trailing backslash, and a // comment
// inside the list would swallow the entries after it.
#define LUMAVEX_GL_FUNCS(X)                                         \
  X(PFNGLGETERRORPROC, GetError)                                    \
  X(PFNGLGETSTRINGPROC, GetString)                                  \
  X(PFNGLGETINTEGERVPROC, GetIntegerv)                              \
  X(PFNGLENABLEPROC, Enable)                                        \
  X(PFNGLDISABLEPROC, Disable)                                      \
  X(PFNGLBLENDFUNCPROC, BlendFunc)                                  \
  X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                  \
  X(PFNGLVIEWPORTPROC, Viewport)                                    \
  X(PFNGLCLEARCOLORPROC, ClearColor)                                \
  X(PFNGLCLEARPROC, Clear)                                          \
  X(PFNGLFINISHPROC, Finish)                                        \
  X(PFNGLFLUSHPROC, Flush)                                          \
  X(PFNGLREADBUFFERPROC, ReadBuffer)                                \
  X(PFNGLREADPIXELSPROC, ReadPixels)                                \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                              \
  X(PFNGLGENTEXTURESPROC, GenTextures)                              \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                        \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                              \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                          \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                \
  X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                          \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                          \
  X(PFNGLTEXBUFFERPROC, TexBuffer)                                  \
  X(PFNGLGENSAMPLERSPROC, GenSamplers)                              \
  X(PFNGLDELETESAMPLERSPROC, DeleteSamplers)                        \
  X(PFNGLBINDSAMPLERPROC, BindSampler)                              \
  X(PFNGLSAMPLERPARAMETERIPROC, SamplerParameteri)                  \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                                \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                          \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                                \
  X(PFNGLBUFFERDATAPROC, BufferData)                                \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                          \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                      \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                      \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)      \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)              \
  X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)              \
  X(PFNGLCREATESHADERPROC, CreateShader)                            \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                            \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                          \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                              \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                    \
  X(PFNGLDELETESHADERPROC, DeleteShader)                            \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                          \
  X(PFNGLATTACHSHADERPROC, AttachShader)                            \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                              \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                            \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                  \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                          \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                                \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                                  \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                                  \
  X(PFNGLUNIFORM2FPROC, Uniform2f)                                  \
  X(PFNGLUNIFORM4FPROC, Uniform4f)                                  \
  X(PFNGLDRAWARRAYSPROC, DrawArrays)                                \
  X(PFNGLDRAWARRAYSINSTANCEDPROC, DrawArraysInstanced)              \
  X(PFNGLSCISSORPROC, Scissor)                                      \
  X(PFNGLGENQUERIESPROC, GenQueries)                                \
  X(PFNGLDELETEQUERIESPROC, DeleteQueries)                          \
  X(PFNGLBEGINQUERYPROC, BeginQuery)                                \
  X(PFNGLENDQUERYPROC, EndQuery)                                    \
  X(PFNGLGETQUERYOBJECTUI64VPROC, GetQueryObjectui64v)

// Holds one pointer per list entry, in list order. They are plain pointers, so gl.Clear(...) is an
// indirect call with no check; calling through an entry that is still null is undefined behaviour.
struct GLFuncs {
// Turns X(PFNGLCLEARPROC, Clear) into "PFNGLCLEARPROC Clear = nullptr;", so that an entry not yet
// loaded is null rather than garbage.
#define LUMAVEX_GL_MEMBER(type, name) type name = nullptr;
  LUMAVEX_GL_FUNCS(LUMAVEX_GL_MEMBER)
#undef LUMAVEX_GL_MEMBER
};

// The one instance, defined in glFuncs.cpp and shared by every file that includes this header.
// loadGL overwrites its pointers in place, and after a failed load the functions that were found
// stay set, so the return value tells whether the table is complete.
extern GLFuncs gl;

// Fills kit::gl from the current context. Returns false and names the first missing function.
bool loadGL(std::string* error);

// Compiles and links a program from vertex and fragment source; 0 and the log on failure.
GLuint buildGLProgram(const char* vertexSrc, const char* fragmentSrc, std::string* error);

}  // namespace kit
