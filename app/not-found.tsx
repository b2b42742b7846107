import { NotFoundPage } from "@/web/site";

export default function NotFound() {
  return <NotFoundPage />;
}
