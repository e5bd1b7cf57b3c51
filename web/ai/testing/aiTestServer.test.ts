// @vitest-environment node
import { request } from 'node:https';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startAiTestServer, type AiTestServer } from './aiTestServer';
import { createTestCertificate, type TestCertificate } from './testCertificate';

describe('the loopback chat service', () => {
  let folder: string;
  let certificate: TestCertificate;
  let secure: AiTestServer;

  beforeAll(async () => {
    folder = await mkdtemp(join(tmpdir(), 'sorvia-ai-tls-'));
    certificate = await createTestCertificate(folder);
    secure = await startAiTestServer({ tls: certificate });
  });
  afterAll(async () => {
    await secure.close();
    await rm(folder, { recursive: true, force: true });
  });

  it('answers the preflight a page sends before its request', async () => {
    const server = await startAiTestServer();
    try {
      const response = await fetch(`${server.endpoint('plain')}/v1/chat/completions`, {
        method: 'OPTIONS',
        headers: {
          Origin: 'sorvia://app.localhost',
          'Access-Control-Request-Method': 'POST',
          'Access-Control-Request-Headers': 'authorization,content-type,x-trace',
        },
      });
      expect(response.status).toBe(204);
      expect(response.headers.get('access-control-allow-origin')).toBe('*');
      expect(response.headers.get('access-control-allow-headers')).toBe('authorization,content-type,x-trace');
      expect(response.headers.get('access-control-allow-methods')).toContain('POST');
      expect(server.requests).toHaveLength(0);
    } finally {
      await server.close();
    }
  });

  it('speaks HTTPS with a certificate trusted only by whoever is given it', async () => {
    expect(secure.origin).toMatch(/^https:\/\/127\.0\.0\.1:\d+$/);
    const body = await new Promise<string>((done, fail) => {
      const req = request(
        `${secure.endpoint('plain')}/v1/chat/completions`,
        { method: 'POST', ca: certificate.cert, headers: { 'Content-Type': 'application/json' } },
        (res) => {
          let text = '';
          res.setEncoding('utf8');
          res.on('data', (part: string) => (text += part));
          res.on('end', () => done(text));
        },
      );
      req.on('error', fail);
      req.end('{}');
    });
    expect(JSON.parse(body).choices[0].message.content).toBe('Hello, 世界');
    // Without the certificate the connection is refused, as any client that was not told must do.
    await expect(
      fetch(`${secure.endpoint('plain')}/v1/chat/completions`, { method: 'POST' }),
    ).rejects.toThrow();
  });
});
