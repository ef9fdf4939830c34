"""Clusters the user brings: a wrong scheduler is refused in one line before DIR is made;
a TLS scheduler and TLS workers on 127.0.0.1, with certificates made here, and a scheduler
file give the folder of a run in this process; Ctrl-C stops a local cluster's sweep with
one line."""

import datetime
import json
import os
import signal
import subprocess
import sys
import time

import pytest

from kestower2.sweep import parse_sweep, run_sweep
from kestower2.sweep.__main__ import main
from test_sweep_runs import SWEEP, definition, folder_contents

LOOPBACK = "127.0.0.1"


@pytest.fixture
def sweep_file(tmp_path):
    path = tmp_path / "sweep.json"
    path.write_text(json.dumps(SWEEP))
    return path


@pytest.mark.parametrize("address,message", [
    ("http://127.0.0.1:8786", "--scheduler http://127.0.0.1:8786: expected tcp://HOST:PORT or tls://HOST:PORT"),
    ("not an address", "--scheduler not an address: expected tcp://HOST:PORT"),
    ("tcp://127.0.0.1:99999", "--scheduler tcp://127.0.0.1:99999: expected tcp://HOST:PORT"),
    ("tls://127.0.0.1:8786", "--scheduler tls://127.0.0.1:8786: a TLS scheduler needs --tls-ca-file"),
    ("tcp://127.0.0.1:1", "cannot reach the scheduler at tcp://127.0.0.1:1: "),
])
def test_wrong_scheduler_is_one_line_before_the_folder(sweep_file, tmp_path, capsys, address, message):
    out = tmp_path / "out"
    assert main(["run", str(sweep_file), "--out", str(out), "--scheduler", address]) == 2
    error = capsys.readouterr().err
    assert error.startswith(f"kes2 sweep: {message}") and error.count("\n") == 1, error
    assert not out.exists()


def test_tls_options_go_together(sweep_file, tmp_path, capsys):
    out = tmp_path / "out"
    assert main(["run", str(sweep_file), "--out", str(out), "--scheduler", "tls://127.0.0.1:8786",
                 "--tls-ca-file", str(sweep_file)]) == 2
    assert capsys.readouterr().err == (
        "kes2 sweep: --tls-ca-file, --tls-cert and --tls-key go together\n")
    assert not out.exists()


@pytest.fixture(scope="module")
def serial_folder(tmp_path_factory):
    out = str(tmp_path_factory.mktemp("serial") / "out")
    run_sweep(definition(), out, serial=True, quiet=True)
    return out


def make_certificates(folder):
    """A certificate authority, and a certificate for 127.0.0.1 it signed that serves as
    both server and client (Dask's TLS checks both ends)."""
    from cryptography import x509
    from cryptography.hazmat.primitives import hashes, serialization
    from cryptography.hazmat.primitives.asymmetric import ec
    from cryptography.x509.oid import ExtendedKeyUsageOID, NameOID
    import ipaddress

    def name(text):
        return x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, text)])

    now = datetime.datetime.now(datetime.timezone.utc)
    ca_key, key = ec.generate_private_key(ec.SECP256R1()), ec.generate_private_key(ec.SECP256R1())
    ca = (x509.CertificateBuilder().subject_name(name("kes2 test CA")).issuer_name(name("kes2 test CA"))
          .public_key(ca_key.public_key()).serial_number(1)
          .not_valid_before(now - datetime.timedelta(hours=1)).not_valid_after(now + datetime.timedelta(days=1))
          .add_extension(x509.BasicConstraints(ca=True, path_length=None), critical=True)
          .sign(ca_key, hashes.SHA256()))
    cert = (x509.CertificateBuilder().subject_name(name(LOOPBACK)).issuer_name(ca.subject)
            .public_key(key.public_key()).serial_number(2)
            .not_valid_before(now - datetime.timedelta(hours=1)).not_valid_after(now + datetime.timedelta(days=1))
            .add_extension(x509.SubjectAlternativeName([x509.IPAddress(ipaddress.ip_address(LOOPBACK))]), critical=False)
            .add_extension(x509.ExtendedKeyUsage([ExtendedKeyUsageOID.SERVER_AUTH, ExtendedKeyUsageOID.CLIENT_AUTH]), critical=False)
            .sign(ca_key, hashes.SHA256()))
    files = {"ca": folder / "ca.pem", "cert": folder / "cert.pem", "key": folder / "key.pem"}
    files["ca"].write_bytes(ca.public_bytes(serialization.Encoding.PEM))
    files["cert"].write_bytes(cert.public_bytes(serialization.Encoding.PEM))
    files["key"].write_bytes(key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
                                               serialization.NoEncryption()))
    return files


def wait_for(condition, what, seconds=60):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError(f"waited {seconds} s for {what}")
        time.sleep(0.2)


@pytest.fixture
def tls_cluster(tmp_path):
    """A TLS scheduler and two TLS workers on 127.0.0.1, their dashboards off (their HTTP
    servers, started all the same, on 127.0.0.1 too): the scheduler file and the
    certificates."""
    files = make_certificates(tmp_path)
    tls = ["--tls-ca-file", str(files["ca"]), "--tls-cert", str(files["cert"]), "--tls-key", str(files["key"])]
    scheduler_file = tmp_path / "scheduler.json"
    env = dict(os.environ, DASK_DISTRIBUTED__WORKER__DAEMON="False")
    started = [subprocess.Popen(
        [sys.executable, "-m", "distributed.cli.dask_scheduler", "--protocol", "tls", "--host", LOOPBACK,
         "--port", "0", "--no-dashboard", "--dashboard-address", f"{LOOPBACK}:0", "--scheduler-file", str(scheduler_file), *tls],
        env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)]
    try:
        wait_for(scheduler_file.exists, "the scheduler file")
        address = json.loads(scheduler_file.read_text())["address"]
        for _ in range(2):
            started.append(subprocess.Popen(
                [sys.executable, "-m", "distributed.cli.dask_worker", address, "--host", LOOPBACK,
                 "--nthreads", "1", "--no-dashboard", "--dashboard-address", f"{LOOPBACK}:0",
                 "--no-nanny", *tls],
                env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        yield {"address": address, "scheduler_file": scheduler_file, "tls": tls, "pids": [p.pid for p in started]}
    finally:
        for process in reversed(started):
            process.terminate()
        for process in started:
            process.wait(timeout=30)


def test_tls_cluster_gives_the_folder_of_a_serial_run(tls_cluster, serial_folder, tmp_path, capsys):
    import psutil
    from distributed import Client
    from distributed.security import Security

    address, tls = tls_cluster["address"], tls_cluster["tls"]
    assert address.startswith(f"tls://{LOOPBACK}:")
    security = Security(tls_ca_file=tls[1], tls_client_cert=tls[3], tls_client_key=tls[5],
                        require_encryption=True)
    with Client(address, security=security, timeout="30s") as client:
        wait_for(lambda: len(client.scheduler_info()["workers"]) == 2, "two workers")
        # Everything the scheduler and the workers listen on is the loopback address.
        listening = {c.laddr.ip for pid in tls_cluster["pids"]
                     for c in psutil.Process(pid).connections("inet") if c.status == "LISTEN"}
        assert listening == {LOOPBACK}
        by_client = tmp_path / "by-client"
        run_sweep(definition(), str(by_client), client=client, quiet=True)
        assert folder_contents(str(by_client)) == folder_contents(serial_folder)

    # The command line, by the address and by the scheduler file.
    for name, where in (("by-address", ["--scheduler", address]),
                        ("by-file", ["--scheduler-file", str(tls_cluster["scheduler_file"])])):
        out = tmp_path / name
        sweep = tmp_path / "sweep.json"
        sweep.write_text(json.dumps(SWEEP))
        assert main(["run", str(sweep), "--out", str(out), "--quiet", *where, *tls]) == 0, capsys.readouterr().err
        assert folder_contents(str(out)) == folder_contents(serial_folder)

    # Without the certificates the scheduler cannot be used: one line, no folder.
    out = tmp_path / "refused"
    assert main(["run", str(tmp_path / "sweep.json"), "--out", str(out), "--scheduler-file",
                 str(tls_cluster["scheduler_file"])]) == 2
    assert capsys.readouterr().err.count("\n") == 1
    assert not out.exists()


def test_ctrl_c_stops_a_local_cluster_sweep_with_one_line(tmp_path):
    sweep = tmp_path / "sweep.json"
    sweep.write_text(json.dumps(dict(SWEEP, passes=20000, grid={"A1": {"from": 1, "to": 2, "count": 40}},
                                     record={})))
    out = tmp_path / "out"
    # A session of its own: Ctrl-C in a terminal reaches the whole process group.
    command = subprocess.Popen(
        [sys.executable, "-m", "kestower2.sweep", "run", str(sweep), "--out", str(out), "--workers", "2"],
        stderr=subprocess.PIPE, text=True, start_new_session=True)
    wait_for(lambda: len(list((out / "points").glob("*.json"))) >= 2 if (out / "points").exists() else False,
             "two points", seconds=120)
    os.killpg(command.pid, signal.SIGINT)
    _, error = command.communicate(timeout=60)
    assert command.returncode == 130
    lines = [line for line in error.splitlines() if line.strip()]
    assert lines[-1] == (f"kes2 sweep: interrupted; the points done are kept in {out}; run the same "
                         "command again to finish"), error
    assert len(lines) <= 2, error  # the progress line, if it was shown, and that one
