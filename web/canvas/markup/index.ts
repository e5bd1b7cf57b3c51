export { htmlToInline } from './htmlToInline';
export {
  encodeLinkTarget,
  escapeHtml,
  inlinePlainText,
  inlineToHtml,
  linkMarkup,
  nextInlineToken,
  parseInline,
  type InlineKind,
  type InlineSegment,
  type InlineToken,
} from './inlineMarkup';
export { wrapSelection } from './wrapSelection';
