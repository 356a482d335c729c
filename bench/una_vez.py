#!/usr/bin/env python3
"""Runs one benchmark program once, as a check: every benchmark it holds one iteration at its
smallest size (ORBEL_BENCH_UNA_VEZ=1, bench/una_vez_bench.h). Fails, saying why, when the program
ends with an error, runs past the time limit (it is killed with everything it started), holds no
benchmark, or when a benchmark reports an error, is missing from the results or measured no
iteration.

    una_vez.py PROGRAM [LIMIT_SECONDS]
"""
import json
import os
import signal
import subprocess
import sys
import tempfile


def falla(programa, motivo):
    print(f"{os.path.basename(programa)}: {motivo}", file=sys.stderr)
    sys.exit(1)


def ejecuta(orden, limite, entorno, aparte=False):
    """Exit code (None when killed), stdout and stderr (together unless `aparte`), killed or not."""
    # A session of its own, so that a program the benchmark started goes with it when time runs out.
    proceso = subprocess.Popen(orden, env=entorno, start_new_session=True, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE if aparte else subprocess.STDOUT, text=True,
                               errors="replace")
    try:
        salida, errores = proceso.communicate(timeout=limite)
        return proceso.returncode, salida, errores or "", False
    except subprocess.TimeoutExpired:
        os.killpg(proceso.pid, signal.SIGKILL)
        salida, errores = proceso.communicate()
        return None, salida, errores or "", True


def main():
    programa = sys.argv[1]
    limite = float(sys.argv[2]) if len(sys.argv) > 2 else 120.0
    entorno = dict(os.environ, ORBEL_BENCH_UNA_VEZ="1")
    entorno.setdefault("QT_QPA_PLATFORM", "offscreen")

    codigo, salida, errores, agotado = ejecuta([programa, "--benchmark_list_tests=true"], limite, entorno,
                                               aparte=True)
    if agotado or codigo != 0:
        falla(programa, f"listing its benchmarks failed:\n{salida}{errores}")
    esperados = [l.strip() for l in salida.splitlines() if l.strip()]
    if not esperados:
        falla(programa, "it holds no benchmark")

    # Whatever the benchmarks leave in the temporary folder goes with this run's own.
    with tempfile.TemporaryDirectory(prefix="orbel-bench-una-vez-") as carpeta:
        entorno["TMPDIR"] = carpeta
        resultados = os.path.join(carpeta, "resultados.json")
        codigo, salida, _, agotado = ejecuta(
            [programa, "--benchmark_min_time=0", "--benchmark_repetitions=1",
             "--benchmark_out_format=json", f"--benchmark_out={resultados}"], limite, entorno)
        print(salida)
        if agotado:
            falla(programa, f"still running after {limite:g} s: killed")
        if codigo != 0:
            falla(programa, f"ended with code {codigo}")
        try:
            with open(resultados, encoding="utf-8") as f:
                medidas = json.load(f).get("benchmarks", [])
        except (OSError, ValueError) as e:
            falla(programa, f"no results written ({e})")

    errores = []
    vistos = {m.get("run_name", m.get("name")): m for m in medidas}
    for nombre in esperados:
        m = vistos.get(nombre)
        if m is None:
            errores.append(f"{nombre}: no result")
        elif m.get("error_occurred"):
            errores.append(f"{nombre}: {m.get('error_message', 'error')}")
        elif int(m.get("iterations", 0)) < 1:
            errores.append(f"{nombre}: no iteration measured")
    if errores:
        falla(programa, "\n  " + "\n  ".join(errores))
    print(f"{os.path.basename(programa)}: {len(esperados)} benchmarks ran once")


if __name__ == "__main__":
    main()
