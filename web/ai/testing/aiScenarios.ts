// The replies the test service can give, by name. A scenario is a status, a content type and the
// body as steps: bytes sent, pauses, holds (until the test releases them or the client goes) and a
// connection torn down mid-reply.
import type { RecordedRequest } from './aiTestServer';
import { DONE_EVENT, completion, deltaEvent, finishEvent, splitAt, streamedReply } from './sse';

export type ScenarioStep =
  { send: string | Uint8Array } | { pause: number } | { hold: true } | { destroy: true };

export interface Scenario {
  status?: number;
  contentType?: string;
  /** Sends nothing, not even the status, until released. */
  holdHead?: boolean;
  steps: ScenarioStep[];
}

export type ScenarioSource = Scenario | ((request: RecordedRequest) => Scenario);

const JSON_TYPE = 'application/json';
const PAUSE = 10;

export function jsonReply(value: unknown, status = 200): Scenario {
  return { status, contentType: JSON_TYPE, steps: [{ send: JSON.stringify(value) }] };
}

export function textReply(text: string, status: number): Scenario {
  return { status, contentType: 'text/plain; charset=utf-8', steps: text ? [{ send: text }] : [] };
}

/** Sends `text` in pieces, `pause` ms apart, so each arrives as a network chunk of its own. */
export function paced(parts: readonly (string | Uint8Array)[], pause = PAUSE): ScenarioStep[] {
  return parts.flatMap((part, i) => (i === 0 ? [{ send: part }] : [{ pause }, { send: part }]));
}

/** A streamed reply of the given pieces, one event each, paced. */
export function streamOf(pieces: readonly string[], pause = PAUSE): Scenario {
  return { steps: paced([...pieces.map((p) => deltaEvent(p)), finishEvent('stop'), DONE_EVENT], pause) };
}

/** The text the split scenario spells; its bytes are cut inside "data:", inside JSON and inside "你". */
export const SPLIT_REPLY = ['你好', '，世界', ' 🌍!'];
const splitBytes = new TextEncoder().encode(streamedReply(SPLIT_REPLY));
const youAt = splitBytes.indexOf(0xe4); // first byte of "你"

export const STREAM_PIECES = ['Hel', 'lo', ', 世界'];

/** The key the service saw, read back from the request's Authorization header. */
function bearerOf(request: RecordedRequest): string {
  const header = request.headers.authorization ?? '';
  return header.replace(/^Bearer /, '');
}

export const BUILT_IN_SCENARIOS: Record<string, ScenarioSource> = {
  plain: jsonReply(completion('Hello, 世界', { prompt: 3, completion: 2, total: 5 })),
  'plain-no-usage': jsonReply(completion('OK')),
  'plain-zero-usage': jsonReply(completion('OK', { prompt: 0, completion: 0, total: 0 })),
  'body-list': jsonReply([]),
  'body-nulls': jsonReply({ choices: [null], usage: null }),
  'body-null': { status: 200, contentType: JSON_TYPE, steps: [{ send: 'null' }] },
  'bad-body': { status: 200, contentType: JSON_TYPE, steps: [{ send: '<html>not json</html>' }] },
  stream: streamOf(STREAM_PIECES),
  'stream-split': {
    steps: paced(splitAt(splitBytes, [3, youAt + 1, youAt + 2, 40, 71, splitBytes.length - 5])),
  },
  'stream-bytes': { steps: paced(splitAt(splitBytes, Array.from(splitBytes.keys())), 1) },
  'stream-crlf': {
    steps: paced(
      [...STREAM_PIECES.map((p) => deltaEvent(p)), finishEvent('stop'), DONE_EVENT].map((e) =>
        e.replace(/\n/g, '\r\n'),
      ),
    ),
  },
  'stream-comments': {
    steps: paced([
      ': keep-alive\n\n',
      'event: message\nid: 1\nretry: 1000\n',
      deltaEvent('a'),
      ':comment with data: inside\n',
      `data:${JSON.stringify({ choices: [{ delta: { content: 'b' } }] })}\n\n`,
      'data: [DONE]\n\n',
    ]),
  },
  'stream-garbage': {
    steps: paced([
      'data: not json\n\n',
      'data: null\n\n',
      'data: 42\n\n',
      'data: "text"\n\n',
      'data: {"choices":[null]}\n\n',
      'data: {"choices":[{"delta":null}]}\n\n',
      'data: {"choices":"x"}\n\n',
      'data: []\n\n',
      'data: {"choices":[{"delta":{"content":""}}]}\n\n',
      'data: {"choices":[{"delta":{"content":7}}]}\n\n',
      deltaEvent('ok'),
      'garbage line without a field\n',
      DONE_EVENT,
    ]),
  },
  'stream-length-no-done': {
    steps: paced([deltaEvent('cut'), deltaEvent(' short', 'length')]),
  },
  'stream-finish-later-wins': {
    steps: paced([deltaEvent('x', 'length'), finishEvent('content_filter'), DONE_EVENT]),
  },
  'stream-tail': {
    steps: paced([
      deltaEvent('kept'),
      `data: ${JSON.stringify({ choices: [{ delta: { content: 'lost' } }] })}`,
    ]),
  },
  'stream-done-nospace': {
    steps: paced([deltaEvent('a'), 'data:[DONE]\n\n', deltaEvent('after the end')]),
  },
  'stream-hold': {
    steps: [
      ...paced([deltaEvent('one'), deltaEvent(' two'), deltaEvent(' three')]),
      { hold: true },
      { send: streamedReply([' four']) },
    ],
  },
  'hold-head': { holdHead: true, steps: [{ send: streamedReply(['late']) }] },
  'stream-destroy': {
    steps: [...paced([deltaEvent('par'), deltaEvent('tial')]), { pause: PAUSE }, { destroy: true }],
  },
  'status-401': jsonReply({ error: { message: 'Invalid token', type: 'invalid_request_error' } }, 401),
  'status-403-long': textReply('x'.repeat(500), 403),
  'status-429': textReply('slow down', 429),
  'status-500-empty': textReply('', 500),
  'status-502-aborted': textReply('upstream aborted', 502),
  'echo-key': (request) =>
    jsonReply({ error: { message: `Incorrect API key provided: ${bearerOf(request)}.` } }, 401),
  'echo-key-reply': (request) => jsonReply(completion(`echo ${bearerOf(request)}`)),
  // The key straddles the point where a shown reply is cut.
  'echo-key-late': (request) => jsonReply(completion(`${'x'.repeat(75)}${bearerOf(request)}`)),
  'echo-key-stream': (request) => ({
    status: 500,
    contentType: 'text/plain',
    steps: [{ send: `bad key ${bearerOf(request)}` }],
  }),
};
