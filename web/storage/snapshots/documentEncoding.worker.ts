// The worker half of the document encoder: one request per message, answered in one message.
import { answerRequest, type EncodeRequest } from './documentEncoding';

addEventListener('message', (event: MessageEvent<EncodeRequest>) => {
  const { json, jobs } = event.data;
  postMessage(answerRequest(json, jobs));
});
