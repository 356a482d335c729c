#include "platform/pagina_codigos.h"

#include <cerrno>
#include <iconv.h>

std::optional<std::string> PaginaCodigosAUtf8(const std::string &pagina, std::string_view bytes) {
  iconv_t cd = iconv_open("UTF-8", pagina.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;

  std::string resultado;
  char salida[1024];
  char *entrada = const_cast<char *>(bytes.data());
  size_t quedan = bytes.size();
  while (quedan > 0) {
    char *destino = salida;
    size_t libre = sizeof salida;
    size_t r = iconv(cd, &entrada, &quedan, &destino, &libre);
    resultado.append(salida, static_cast<size_t>(destino - salida));
    if (r != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL: one byte the code page cannot read; mark it and go on after it.
    resultado.append("\xEF\xBF\xBD");
    ++entrada;
    --quedan;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  char *destino = salida;
  size_t libre = sizeof salida;
  iconv(cd, nullptr, nullptr, &destino, &libre); // flush any shift state
  resultado.append(salida, static_cast<size_t>(destino - salida));
  iconv_close(cd);
  return resultado;
}
