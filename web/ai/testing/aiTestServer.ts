// A small OpenAI-compatible chat service on 127.0.0.1 for tests: the one thing that cannot run here
// for real. The scenario is picked by the endpoint's path: `${server.endpoint('stream')}` makes the
// client post to /s/stream/v1/chat/completions. It answers the browser's CORS preflight, so pages in
// a browser can use it too, and speaks HTTPS when given a certificate (see testCertificate.ts).
import {
  createServer as createHttpServer,
  type IncomingHttpHeaders,
  type IncomingMessage,
  type Server,
  type ServerResponse,
} from 'node:http';
import { createServer as createHttpsServer } from 'node:https';
import { BUILT_IN_SCENARIOS, type ScenarioSource, type Scenario } from './aiScenarios';

export interface RecordedRequest {
  method: string;
  path: string;
  scenario: string;
  headers: IncomingHttpHeaders;
  body: string;
  /** The client went away before the reply was complete. */
  closedEarly: boolean;
  /** Settles once the reply is over: true when the client went away before its end. */
  closed: Promise<boolean>;
}

export interface AiTestServerOptions {
  /** PEM texts; with them the server speaks HTTPS. */
  tls?: { key: string; cert: string };
  scenarios?: Record<string, ScenarioSource>;
  /** A loopback address other than 127.0.0.1, and a fixed port (the page's policy admits https on 443 only). */
  host?: string;
  port?: number;
}

export interface AiTestServer {
  /** "http://127.0.0.1:port" or "https://127.0.0.1:port" (without the port when it is the default). */
  origin: string;
  /** The provider endpoint that selects `scenario`. */
  endpoint(scenario: string): string;
  /** Every chat request received, in order (preflights are answered, not recorded). */
  requests: RecordedRequest[];
  define(name: string, source: ScenarioSource): void;
  /** Lets the next held step of the scenario go on (or of every scenario). */
  release(scenario?: string): void;
  close(): Promise<void>;
}

const CORS_HEADERS = {
  'Access-Control-Allow-Origin': '*',
  'Access-Control-Allow-Methods': 'POST, OPTIONS',
  'Access-Control-Max-Age': '600',
};

function readBody(req: IncomingMessage): Promise<string> {
  return new Promise((done, fail) => {
    const parts: Buffer[] = [];
    req.on('data', (part: Buffer) => parts.push(part));
    req.on('end', () => done(Buffer.concat(parts).toString('utf8')));
    req.on('error', fail);
  });
}

export async function startAiTestServer(options: AiTestServerOptions = {}): Promise<AiTestServer> {
  const scenarios = new Map<string, ScenarioSource>(
    Object.entries({ ...BUILT_IN_SCENARIOS, ...options.scenarios }),
  );
  const requests: RecordedRequest[] = [];
  const holds = new Map<string, (() => void)[]>();
  const credits = new Map<string, number>();
  let closing = false;

  const waitForRelease = (scenario: string, gone: Promise<void>): Promise<void> => {
    const credit = credits.get(scenario) ?? 0;
    if (credit > 0 || closing) {
      credits.set(scenario, credit - 1);
      return Promise.resolve();
    }
    return Promise.race([
      new Promise<void>((wake) => holds.set(scenario, [...(holds.get(scenario) ?? []), wake])),
      gone,
    ]);
  };

  const release = (scenario?: string) => {
    const names = scenario === undefined ? [...holds.keys()] : [scenario];
    for (const name of names) {
      const waiting = holds.get(name) ?? [];
      if (waiting.length === 0) {
        if (scenario !== undefined) credits.set(name, (credits.get(name) ?? 0) + 1);
        continue;
      }
      const [first, ...rest] = waiting;
      holds.set(name, rest);
      first();
    }
  };

  const play = async (
    scenario: Scenario,
    record: RecordedRequest,
    res: ServerResponse,
    ended: (early: boolean) => void,
  ) => {
    let gone = false;
    let destroyed = false;
    const goneSignal = new Promise<void>((wake) =>
      res.on('close', () => {
        gone = true;
        record.closedEarly = !res.writableEnded && !destroyed;
        ended(record.closedEarly);
        wake();
      }),
    );
    if (scenario.holdHead) await waitForRelease(record.scenario, goneSignal);
    if (gone) return;
    res.writeHead(scenario.status ?? 200, {
      'Content-Type': scenario.contentType ?? 'text/event-stream; charset=utf-8',
      'Cache-Control': 'no-store',
      ...CORS_HEADERS,
    });
    res.flushHeaders();
    for (const step of scenario.steps) {
      if (gone) return;
      if ('send' in step) res.write(step.send);
      else if ('pause' in step) await new Promise((wake) => setTimeout(wake, step.pause));
      else if ('hold' in step) await waitForRelease(record.scenario, goneSignal);
      else if ('destroy' in step) {
        destroyed = true;
        res.socket?.destroy();
        return;
      }
    }
    if (!gone) res.end();
  };

  const handle = async (req: IncomingMessage, res: ServerResponse) => {
    if (req.method === 'OPTIONS') {
      const asked = req.headers['access-control-request-headers'];
      res.writeHead(204, {
        ...CORS_HEADERS,
        'Access-Control-Allow-Headers':
          typeof asked === 'string' && asked ? asked : 'authorization, content-type',
        ...(req.headers['access-control-request-private-network']
          ? { 'Access-Control-Allow-Private-Network': 'true' }
          : {}),
      });
      res.end();
      return;
    }
    const path = req.url ?? '/';
    const match = /^\/s\/([^/]+)\/v1\/chat\/completions$/.exec(path.split('?')[0]);
    const body = await readBody(req);
    const source = match ? scenarios.get(decodeURIComponent(match[1])) : undefined;
    if (!match || !source || req.method !== 'POST') {
      res.writeHead(404, { 'Content-Type': 'text/plain', ...CORS_HEADERS }).end('no such scenario');
      return;
    }
    let ended: (early: boolean) => void = () => {};
    const record: RecordedRequest = {
      method: req.method,
      path,
      scenario: decodeURIComponent(match[1]),
      headers: req.headers,
      body,
      closedEarly: false,
      closed: new Promise((done) => (ended = done)),
    };
    requests.push(record);
    const scenario = typeof source === 'function' ? source(record) : source;
    await play(scenario, record, res, ended);
  };

  const listener = (req: IncomingMessage, res: ServerResponse) => {
    handle(req, res).catch(() => res.destroy());
  };
  const server: Server = options.tls
    ? createHttpsServer({ key: options.tls.key, cert: options.tls.cert }, listener)
    : createHttpServer(listener);
  const host = options.host ?? '127.0.0.1';
  await new Promise<void>((ready, fail) => {
    server.once('error', fail);
    server.listen(options.port ?? 0, host, () => {
      server.off('error', fail);
      ready();
    });
  });
  const address = server.address();
  const port = typeof address === 'object' && address ? address.port : 0;
  const scheme = options.tls ? 'https' : 'http';
  const origin = port === (options.tls ? 443 : 80) ? `${scheme}://${host}` : `${scheme}://${host}:${port}`;

  return {
    origin,
    endpoint: (scenario) => `${origin}/s/${encodeURIComponent(scenario)}`,
    requests,
    define: (name, source) => void scenarios.set(name, source),
    release,
    close: async () => {
      closing = true;
      release();
      server.closeAllConnections();
      await new Promise<void>((done) => server.close(() => done()));
    },
  };
}
