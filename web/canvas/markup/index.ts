export { htmlToInline } from './htmlToInline';
export {
  escapeHtml,
  inlinePlainText,
  inlineToHtml,
  nextInlineToken,
  parseInline,
  type InlineKind,
  type InlineSegment,
  type InlineToken,
} from './inlineMarkup';
export { wrapSelection } from './wrapSelection';
