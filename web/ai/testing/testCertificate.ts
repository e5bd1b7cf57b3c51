// A throwaway certificate for 127.0.0.1, made by the test that needs it and trusted only there.
import { execFile } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { promisify } from 'node:util';

const run = promisify(execFile);

export interface TestCertificate {
  key: string;
  cert: string;
  keyPath: string;
  certPath: string;
}

/** Writes key.pem and cert.pem for the loopback `hosts` into `folder` (a temporary folder of the test). */
export async function createTestCertificate(
  folder: string,
  hosts: readonly string[] = ['127.0.0.1'],
): Promise<TestCertificate> {
  const keyPath = join(folder, 'key.pem');
  const certPath = join(folder, 'cert.pem');
  await run('openssl', [
    'req',
    '-x509',
    '-newkey',
    'rsa:2048',
    '-nodes',
    '-keyout',
    keyPath,
    '-out',
    certPath,
    '-days',
    '2',
    '-subj',
    `/CN=${hosts[0] ?? '127.0.0.1'}`,
    '-addext',
    `subjectAltName=${[...hosts.map((h) => `IP:${h}`), 'DNS:localhost'].join(',')}`,
  ]);
  return { key: await readFile(keyPath, 'utf8'), cert: await readFile(certPath, 'utf8'), keyPath, certPath };
}
