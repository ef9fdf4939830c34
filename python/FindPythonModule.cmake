# Finds what the Python module kestower2 needs: Debian's python3 (where Debian's numpy,
# matplotlib and Dask are installed; not an interpreter that comes first on the PATH) and
# pybind11. Sets KES_PYTHON_MODULE when both are there.
set(Python3_EXECUTABLE /usr/bin/python3 CACHE FILEPATH "The Python the module is built for")
find_package(Python3 COMPONENTS Interpreter Development.Module)
if(Python3_FOUND)
  find_package(pybind11 CONFIG)
endif()
if(Python3_FOUND AND pybind11_FOUND)
  set(KES_PYTHON_MODULE ON)
else()
  set(KES_PYTHON_MODULE OFF)
  message(STATUS "Python module kestower2 not built: needs pybind11 and Python 3 "
                 "(scripts/install-deps.sh installs them)")
endif()
